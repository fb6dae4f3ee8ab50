/*
 * Drives StartUp and HandOffAndRun on an in-memory machine whose files, screen, hand-off block and
 * launcher are set beforehand and inspected afterwards. The start-up tests follow the request out
 * of byte 0 into requestCode and on to the first menu, and check that a failed load happens before
 * the block is touched. The exit tests go the other way, from requestCode and the current colour
 * scheme back into the block. Comparing whole blocks catches changes to bytes that should have
 * been left alone.
 */
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/colour_scheme.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "shell/settings_file.h"
#include "testing/raises_program_error.h"
#include "testing/shell_test_files.h"

namespace wordview {
namespace {

using Block = std::array<std::uint8_t, 16>;

// A block whose every byte differs, so that any stray write shows.
Block DistinctBlock(std::uint8_t request, std::uint8_t displayKind, std::uint8_t delayFactor) {
  Block block;
  // Byte i starts as 0xA0 + i, so the background byte 6 holds 0xA6 and even a background of 0
  // written there is visible.
  for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i);
  block[kHandOffRequestByte] = request;
  block[kHandOffDisplayKindByte] = displayKind;
  block[kHandOffDelayFactorByte] = delayFactor;
  return block;
}

class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() { InstallShellFiles(machine); }

  // The machine must be declared before the program, whose initialiser calls machine.platform().
  // The constructor body installs the files after both exist, which is early enough because
  // StartUp reads them only when called.
  MemoryMachine machine;
  Program program{machine.platform()};
};

TEST_F(StartUpTest, TakesTheRequestAndClearsOnlyByteZero) {
  // Request 2, colour display, delay factor 7: three different values, so a mix-up of the bytes
  // would show.
  const Block before = DistinctBlock(2, 0, 7);
  machine.handOff.block = before;
  StartUp(program);

  Block expected = before;
  expected[kHandOffRequestByte] = 0;
  EXPECT_EQ(machine.handOff.block, expected);
  // The block comparison alone would miss a write that puts the same value back; the list of
  // offsets proves there was one write, to byte 0.
  EXPECT_EQ(machine.handOff.writtenOffsets, std::vector<int>{kHandOffRequestByte});
  EXPECT_EQ(program.shell.requestCode, 2);
  EXPECT_EQ(program.shell.displayKind, 0);
  EXPECT_EQ(program.shell.delayFactor, 7);
}

TEST(StartUpMenuTest, RequestThreeOpensCollectionRAndEveryOtherCollectionD) {
  struct Case {
    std::uint8_t request;
    NavigationState menu;
  };
  // The neighbours 2 and 4 show that the match is on exactly 3. 255 must arrive in the signed
  // requestCode as 255, not as -1.
  const std::vector<Case> cases = {
      {0, NavigationState::kCollectionDMenu}, {1, NavigationState::kCollectionDMenu},
      {2, NavigationState::kCollectionDMenu}, {3, NavigationState::kCollectionRMenu},
      {4, NavigationState::kCollectionDMenu}, {255, NavigationState::kCollectionDMenu},
  };
  for (const Case& c : cases) {
    MemoryMachine machine;
    InstallShellFiles(machine);
    machine.handOff.block[kHandOffRequestByte] = c.request;
    Program program(machine.platform());
    // The int conversion makes a failure print the request as a number; a uint8_t would be
    // streamed as a character.
    EXPECT_EQ(StartUp(program), c.menu) << "request " << int{c.request};
    EXPECT_EQ(program.shell.requestCode, c.request);
    EXPECT_EQ(machine.handOff.block[kHandOffRequestByte], 0) << "request " << int{c.request};
  }
}

TEST_F(StartUpTest, SetsUpTheProgramWideState) {
  // Screen and cursor begin in the opposite state to the one expected. program.video.cursorShown
  // is set separately because the program keeps its own record beside the real cursor, and
  // start-up has to reset both.
  machine.screen.SetConsolePosition({12, 40});
  machine.screen.ShowCursor(6, 7);
  program.video.cursorShown = 1;
  // Values a previous use of the record might have left; start-up gives the initial ones.
  program.shell.infoRow = 24;
  program.shell.shortWaitCount = 1;
  program.shell.keyWaitRepeat = 3;
  program.shell.hintText = "old hint";
  program.shell.keyWaitMode = 0;
  program.shell.textColumn = 9;
  program.shell.hintMarker = "*";
  // An emptied line shows that StartUp assigns a fresh ShellText instead of relying on the one the
  // Program was built with.
  program.text.blankLine.clear();
  machine.handOff.block = DistinctBlock(0, 2, 0);

  StartUp(program);

  EXPECT_EQ(machine.screen.state().console, (ScreenPosition{1, 1}));
  EXPECT_FALSE(machine.screen.state().cursorShown);
  EXPECT_EQ(program.video.cursorShown, 0);
  EXPECT_EQ(program.shell.infoRow, 25);
  EXPECT_EQ(program.shell.shortWaitCount, 50);
  EXPECT_EQ(program.shell.keyWaitRepeat, 1);
  EXPECT_EQ(program.shell.hintText, "X");
  EXPECT_EQ(program.shell.keyWaitMode, kKeyWaitUntilKey);
  EXPECT_EQ(program.shell.textColumn, 3);
  EXPECT_EQ(program.shell.hintMarker, " ");
  // The hint is copied out of the message table, so this also fails if the copy is taken before
  // the messages are loaded.
  EXPECT_EQ(program.shell.rangeHint, "Message 15");
  EXPECT_EQ(program.text.blankLine, std::string(80, ' '));
  EXPECT_EQ(program.text.ruleLine, std::string(80, '-'));
  EXPECT_EQ(program.text.clearScreenCode, "\xff");
  EXPECT_EQ(Message(program, 45), "Message 45");
  // H is field 8 of the installed settings file.
  EXPECT_EQ(program.settings.fatalPrefix, "H");
  // The colour defaults come after the display kind has been read: kind 2 brightens.
  EXPECT_TRUE(program.shell.colourDefaultsSet);
  EXPECT_EQ(program.colours.textColour, 7);
  EXPECT_EQ(program.colours.titleColour, 15);
}

TEST(StartUpFailureTest, AMissingOrShortDataFileLeavesTheBlockUntouched) {
  struct Case {
    const char* name;
    const char* missing;       // file removed, or null
    std::string settingsText;  // used when INIT.DAT is present
    int code;
    Step step;
  };
  const std::vector<Case> cases = {
      {"message file missing", kMessageFileName, SettingsFileText(), kErrorFileNotFound,
       Step::kMessageFileOpen},
      {"settings file missing", kSettingsFileName, "", kErrorFileNotFound, Step::kSettingsFileOpen},
      {"settings file short", nullptr, "A,B,C,D,E,F,G,H,I,J", kErrorInputPastEnd,
       Step::kSettingsFieldRead},
  };
  // Both files load before the hand-off block is read. When either fails, byte 0 therefore still
  // holds request 3, and the colour defaults, set last, have not been reached.
  for (const Case& c : cases) {
    MemoryMachine machine;
    InstallShellFiles(machine);
    machine.files.files[kSettingsFileName] = c.settingsText;
    // Erasing comes after the settings text is stored, so the case without INIT.DAT really has no
    // entry, while the case without the message file keeps a complete INIT.DAT.
    if (c.missing) machine.files.files.erase(c.missing);
    const Block before = DistinctBlock(3, 0, 5);
    machine.handOff.block = before;
    Program program(machine.platform());
    EXPECT_TRUE(RaisesProgramError([&] { StartUp(program); }, c.code, c.step)) << c.name;
    EXPECT_EQ(machine.handOff.block, before) << c.name;
    EXPECT_TRUE(machine.handOff.writtenOffsets.empty()) << c.name;
    EXPECT_FALSE(program.shell.colourDefaultsSet) << c.name;
  }
}

TEST(StartUpFailureTest, TheSettingsAreNotLookedForWhenTheMessagesFail) {
  MemoryMachine machine;
  // Only the settings file is installed. The message loader runs first and throws, so its one
  // attempt is counted and the settings file is never opened.
  machine.files.files[kSettingsFileName] = SettingsFileText();
  Program program(machine.platform());
  EXPECT_THROW(StartUp(program), ProgramError);
  EXPECT_EQ(machine.files.wholeReads[kMessageFileName], 1);
  EXPECT_EQ(machine.files.wholeReads[kSettingsFileName], 0);
}

TEST(HandOffAndRunTest, WritesTheResultAndTheBackgroundOfTheLastScheme) {
  struct Case {
    const char* name;
    int displayKind;
    void (*scheme)(Program&);
    int16_t result;
    std::uint8_t background;
  };
  // On a colour display the schemes of collection D, the main menu and collection R give
  // backgrounds 1, 4 and 0. With display kinds 1, 2 and 255 the background is 0, whichever scheme
  // came last.
  const std::vector<Case> cases = {
      {"Ctrl+R from collection D", 0, CollectionDScheme, 4, 1},
      {"item 1 of the main menu", 0, MainMenuScheme, 5, 4},
      {"Ctrl+D from collection R", 0, CollectionRScheme, 6, 0},
      {"monochrome after collection D", 1, CollectionDScheme, 4, 0},
      {"bright monochrome after the main menu", 2, MainMenuScheme, 5, 0},
      {"unknown display after collection D", 255, CollectionDScheme, 6, 0},
  };
  for (const Case& c : cases) {
    MemoryMachine machine;
    const Block before = DistinctBlock(0, static_cast<std::uint8_t>(c.displayKind), 1);
    machine.handOff.block = before;
    Program program(machine.platform());
    // StartUp is not run here, so the display kind it would take from the block is set by hand.
    // That must precede ColourDefaults, whose colours depend on it.
    program.shell.displayKind = static_cast<int16_t>(c.displayKind);
    ColourDefaults(program);
    c.scheme(program);
    program.shell.requestCode = c.result;
    // This cell must survive with its attribute: leaving moves and hides the cursor but does not
    // clear the screen.
    machine.screen.WriteCell({10, 10}, 'k', 0x1F);
    machine.screen.SetConsolePosition({20, 30});
    machine.screen.ShowCursor(6, 7);
    program.video.cursorShown = 1;

    HandOffAndRun(program);

    Block expected = before;
    expected[kHandOffRequestByte] = static_cast<std::uint8_t>(c.result);
    expected[kHandOffBackgroundByte] = c.background;
    EXPECT_EQ(machine.handOff.block, expected) << c.name;
    EXPECT_EQ(machine.launcher.locateCalls, 1) << c.name;
    // HandOffAndRun only checks that the sibling can be found; it does not start it.
    EXPECT_EQ(machine.launcher.runs, 0) << c.name;
    EXPECT_EQ(machine.screen.state().console, (ScreenPosition{1, 1})) << c.name;
    EXPECT_FALSE(machine.screen.state().cursorShown) << c.name;
    EXPECT_EQ(program.video.cursorShown, 0) << c.name;
    EXPECT_EQ(machine.screen.state().At(10, 10), (ScreenCell{'k', 0x1F})) << c.name;
  }
}

TEST(HandOffAndRunTest, AMissingSiblingIsErrorFiftyThreeAfterTheBytesAreWritten) {
  MemoryMachine machine;
  machine.launcher.siblingPresent = false;
  Program program(machine.platform());
  ColourDefaults(program);
  CollectionDScheme(program);
  program.shell.requestCode = 4;
  EXPECT_TRUE(
      RaisesProgramError([&] { HandOffAndRun(program); }, kErrorFileNotFound, Step::kSiblingRun));
  // The sibling is looked for last, so result 4 and collection D's background 1 are already in the
  // block when the error is raised, and they stay there.
  EXPECT_EQ(machine.handOff.block[kHandOffRequestByte], 4);
  EXPECT_EQ(machine.handOff.block[kHandOffBackgroundByte], 1);
  EXPECT_EQ(machine.launcher.runs, 0);
}

}  // namespace
}  // namespace wordview
