/*
 * Runs the defaults and then a list of schemes for each display kind, and compares the whole
 * record, so a field changed by mistake fails as well as one left unset. Several cases apply two
 * schemes in a row to pin down what the first leaves behind.
 */
#include "shell/colour_scheme.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/program.h"

namespace wordview {
namespace {

using Routine = void (*)(Program&);

// The ten colours in the record's order: background, text, emphasis, title, highlight,
// highlight background, word line background, panel frame, panel, info.
using Colours = std::array<int, 10>;

// Flattens the record into an array, which can be compared and printed as one value; the order
// must match the expected lists.
Colours Of(const ColourScheme& c) {
  return {c.backgroundColour, c.textColour,          c.emphasisColour,     c.titleColour,
          c.highlightColour,  c.highlightBackground, c.wordLineBackground, c.panelFrameColour,
          c.panelColour,      c.infoColour};
}

TEST(ColourSchemeTest, DefaultsAndSchemesByDisplayKind) {
  struct Case {
    const char* name;
    int displayKind;
    std::vector<Routine> routines;  // run in order after ColourDefaults
    Colours expected;
  };
  // The two sets differ in emphasis and title alone, 14 against 15 for displayKind 2.
  const Colours plain = {0, 7, 14, 14, 0, 7, 7, 7, 0, 14};
  const Colours bright = {0, 7, 15, 15, 0, 7, 7, 7, 0, 14};
  // The seventh number is the one that carries over: main menu gives 7 straight after the defaults
  // but 4 after collection D.
  const std::vector<Case> cases = {
      {"defaults, colour display", 0, {}, plain},
      {"defaults, monochrome", 1, {}, plain},
      {"defaults, bright monochrome", 2, {}, bright},
      {"defaults, unknown kind", 255, {}, plain},
      {"main menu", 0, {MainMenuScheme}, {4, 15, 14, 14, 14, 4, 7, 0, 0, 14}},
      {"collection D", 0, {CollectionDScheme}, {1, 15, 10, 14, 14, 1, 4, 4, 4, 14}},
      {"collection R", 0, {CollectionRScheme}, {0, 15, 10, 14, 14, 0, 7, 1, 1, 14}},
      {"word line stays red after collection D",
       0,
       {CollectionDScheme, CollectionRScheme},
       {0, 15, 10, 14, 14, 0, 4, 1, 1, 14}},
      {"main menu after collection D",
       0,
       {CollectionDScheme, MainMenuScheme},
       {4, 15, 14, 14, 14, 4, 4, 0, 0, 14}},
      {"schemes ignored, monochrome",
       1,
       {MainMenuScheme, CollectionDScheme, CollectionRScheme},
       plain},
      {"schemes ignored, bright monochrome", 2, {CollectionDScheme, MainMenuScheme}, bright},
      {"schemes ignored, unknown kind", 255, {CollectionRScheme}, plain},
  };
  for (const Case& c : cases) {
    // A new machine and program per case, so no colours carry over from the case before.
    MemoryMachine machine;
    Program program(machine.platform());
    program.shell.displayKind = static_cast<int16_t>(c.displayKind);
    ColourDefaults(program);
    for (Routine routine : c.routines) routine(program);
    EXPECT_EQ(Of(program.colours), c.expected) << c.name;
    EXPECT_TRUE(program.shell.colourDefaultsSet) << c.name;
  }
}

}  // namespace
}  // namespace wordview
