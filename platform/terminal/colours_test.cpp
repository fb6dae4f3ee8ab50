/*
 * Compares, character for character, the text that selects colours on a terminal with tables of
 * expected results. The tests build on each other: first the parameters of a single colour in each
 * mode, then how a mode is picked from the user's choice, COLORTERM and the terminal's colour
 * count, and last whole attribute bytes turned into looks. Those last tests pass LookOf's result
 * to SgrChange with a pen state, and SgrChange brings that state up to date, so what a call
 * returns depends on the calls before it.
 */
#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

namespace wordview {
namespace {

// DOS numbers colours with blue as bit 0 and red as bit 2, ANSI the other way round, so 1 gives 34
// and 4 gives 31, while 2, 5 and 7 keep their place. The bright half adds 60: 9 is 34 + 60 = 94 in
// front and 44 + 60 = 104 behind.
TEST(ColoursTest, SixteenColourParametersAreInDosOrder) {
  struct Case {
    int colour;
    const char* foreground;
    const char* background;
  };
  const Case cases[] = {
      {0, "30", "40"},   {1, "34", "44"},   {2, "32", "42"},   {3, "36", "46"},
      {4, "31", "41"},   {5, "35", "45"},   {6, "33", "43"},   {7, "37", "47"},
      {8, "90", "100"},  {9, "94", "104"},  {10, "92", "102"}, {11, "96", "106"},
      {12, "91", "101"}, {13, "95", "105"}, {14, "93", "103"}, {15, "97", "107"},
  };
  for (const Case& c : cases) {
    // New strings for each colour, so that a comparison sees the output of one call alone.
    std::string foreground, background;
    AppendForeground(foreground, ColourMode::kAnsi16, c.colour);
    AppendBackground(background, ColourMode::kAnsi16, c.colour);
    EXPECT_EQ(foreground, c.foreground) << c.colour;
    EXPECT_EQ(background, c.background) << c.colour;
  }
}

TEST(ColoursTest, TrueColourParametersAreTheVgaPalette) {
  struct Case {
    int colour;
    const char* foreground;
    const char* background;
  };
  // A colour bit adds 170 and the bright bit 85 to every component. Colour 6 is the exception: its
  // green is 85 instead of 170, which makes it brown and not dark yellow.
  const Case cases[] = {
      {0, "38;2;0;0;0", "48;2;0;0;0"},
      {1, "38;2;0;0;170", "48;2;0;0;170"},
      {6, "38;2;170;85;0", "48;2;170;85;0"},
      {7, "38;2;170;170;170", "48;2;170;170;170"},
      {8, "38;2;85;85;85", "48;2;85;85;85"},
      {14, "38;2;255;255;85", "48;2;255;255;85"},
      {15, "38;2;255;255;255", "48;2;255;255;255"},
  };
  for (const Case& c : cases) {
    std::string foreground, background;
    AppendForeground(foreground, ColourMode::kTrueColour, c.colour);
    AppendBackground(background, ColourMode::kTrueColour, c.colour);
    EXPECT_EQ(foreground, c.foreground) << c.colour;
    EXPECT_EQ(background, c.background) << c.colour;
  }
}

TEST(ColoursTest, TheModeFollowsTheChoiceThenColortermThenTheDescription) {
  struct Case {
    ColourChoice choice;
    const char* colorterm;
    int colours;
    bool direct;
    ColourMode mode;
  };
  // A fixed choice beats everything else, even a terminal that reports direct colour. Under kAuto,
  // a COLORTERM other than the two 24-bit names decides nothing, and a count between two modes
  // falls to the lower one: 88 colours give kAnsi16.
  const Case cases[] = {
      {ColourChoice::kAuto, "truecolor", 8, false, ColourMode::kTrueColour},
      {ColourChoice::kAuto, "24bit", 0, false, ColourMode::kTrueColour},
      {ColourChoice::kAuto, nullptr, 256, true, ColourMode::kTrueColour},  // RGB or Tc
      {ColourChoice::kAuto, nullptr, 256, false, ColourMode::k256},
      {ColourChoice::kAuto, "256color", 256, false, ColourMode::k256},
      {ColourChoice::kAuto, "", 16, false, ColourMode::kAnsi16},
      {ColourChoice::kAuto, nullptr, 88, false, ColourMode::kAnsi16},
      {ColourChoice::kAuto, nullptr, 8, false, ColourMode::kAnsi8},
      {ColourChoice::kAuto, nullptr, 0, false, ColourMode::kMonochrome},
      {ColourChoice::k16, "truecolor", 256, true, ColourMode::kAnsi16},
      {ColourChoice::k8, nullptr, 256, false, ColourMode::kAnsi8},
      {ColourChoice::k256, nullptr, 8, false, ColourMode::k256},
      {ColourChoice::kTrueColour, nullptr, 0, false, ColourMode::kTrueColour},
  };
  for (const Case& c : cases) {
    // A null COLORTERM stands for an unset variable and cannot be appended to a std::string, so
    // the trace spells it out.
    SCOPED_TRACE(std::string("COLORTERM ") + (c.colorterm ? c.colorterm : "unset") + ", " +
                 std::to_string(c.colours) + " colours");
    EXPECT_EQ(ChooseColourMode(c.choice, c.colorterm, c.colours, c.direct), c.mode);
  }
}

// GNU screen keeps the COLORTERM of the terminal it runs in, and shows no 24-bit colour.
TEST(ColoursTest, ColortermIsNotBelievedUnderGnuScreen) {
  struct Case {
    const char* term;
    bool believed;
  };
  // The name has to be "screen" alone or go on with '-' or '.'; "screenplay" shows that the prefix
  // by itself is not enough.
  const Case cases[] = {
      {"screen", false},        {"screen-256color", false}, {"screen.xterm-256color", false},
      {"xterm-256color", true}, {"tmux-256color", true},    {"screenplay", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const char* colorterm = "truecolor";
    // Both sides are plain pointers, so this compares addresses: the very pointer passed in must
    // come back, not an equal string.
    EXPECT_EQ(ColortermFor(c.term, colorterm), c.believed ? colorterm : nullptr);
  }
}

TEST(ColoursTest, ChoicesAreNamedAsOnTheCommandLine) {
  EXPECT_EQ(ColourChoiceNamed("auto"), ColourChoice::kAuto);
  EXPECT_EQ(ColourChoiceNamed("truecolor"), ColourChoice::kTrueColour);
  EXPECT_EQ(ColourChoiceNamed("24bit"), ColourChoice::kTrueColour);
  EXPECT_EQ(ColourChoiceNamed("256"), ColourChoice::k256);
  EXPECT_EQ(ColourChoiceNamed("16"), ColourChoice::k16);
  EXPECT_EQ(ColourChoiceNamed("8"), ColourChoice::k8);
  // The round trip starts from the choice and not from the name, because "truecolor" and "24bit"
  // both lead to kTrueColour and only one of them can be its name.
  for (ColourChoice choice : {ColourChoice::kAuto, ColourChoice::kTrueColour, ColourChoice::k256,
                              ColourChoice::k16, ColourChoice::k8}) {
    EXPECT_EQ(ColourChoiceNamed(ColourChoiceName(choice)), choice);
  }
  EXPECT_EQ(ColourChoiceNamed("88"), std::nullopt);
  EXPECT_EQ(ColourChoiceNamed(""), std::nullopt);
}

// The 256-colour entries are the nearest of the cube and the grey ramp, never the 16 that
// follow the user's theme.
TEST(ColoursTest, TwoHundredFiftySixColoursAreTheNearestCubeOrGreyEntries) {
  // Cube entries are 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215, 255. Colour 4 (170,
  // 0, 0) is nearest to level 3 of red: 16 + 108 = 124. Colour 7 (170 in all three) goes to the
  // grey ramp, where entry 248 is 168, closer than the cube's 175.
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    int entry = Palette256Colour(colour);
    EXPECT_EQ(entry, expected[colour]);
    std::string foreground, background;
    AppendForeground(foreground, ColourMode::k256, colour);
    AppendBackground(background, ColourMode::k256, colour);
    EXPECT_EQ(foreground, "38;5;" + std::to_string(entry));
    EXPECT_EQ(background, "48;5;" + std::to_string(entry));
  }
  EXPECT_EQ(Palette256Rgb(124), (Rgb{175, 0, 0}));
  EXPECT_EQ(Palette256Rgb(240), (Rgb{88, 88, 88}));
}

// Eight colours: the bright foregrounds are the dark ones in bold.
TEST(ColoursTest, EightColoursShowBrightForegroundsInBold) {
  struct Case {
    std::uint8_t attribute;
    const char* change;  // from a known plain pen
  };
  // The low three bits pick the foreground, bit 3 adds bold, bits 4 to 6 pick the background and
  // bit 7 adds blinking. So 0x9C is red (31) on blue (44), with 1 and 5.
  const Case cases[] = {
      {0x07, "37;40"}, {0x0F, "37;40;1"}, {0x4E, "33;41;1"}, {0x1E, "33;44;1"}, {0x9C, "31;44;1;5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    // Made anew for each case because SgrChange updates it. The -1 in the first two places matches
    // no colour, so even 0x07 has to write out both.
    Look state{-1, -1, 0, -1, 0};
    EXPECT_EQ(
        SgrChange(ColourMode::kAnsi8, state, LookOf(ColourMode::kAnsi8, c.attribute, true, false)),
        c.change);
  }
}

// Without colour: light on dark is plain, dark on light reverse, bright bold; turning an
// attribute off goes through a reset, since such terminals may know no other way.
TEST(ColoursTest, WithoutColourTheLooksAreReverseAndBold) {
  // One state runs through all four steps, so their order matters: each expected string is the
  // change from the look before it.
  Look state{-1, kDefaultBackground, 0, 0, 0};
  EXPECT_EQ(
      SgrChange(ColourMode::kMonochrome, state, LookOf(ColourMode::kMonochrome, 0x70, true, false)),
      "7");
  // Reverse is still on from the step before, hence the reset before bold.
  EXPECT_EQ(
      SgrChange(ColourMode::kMonochrome, state, LookOf(ColourMode::kMonochrome, 0x0F, true, false)),
      "0;1");
  EXPECT_EQ(
      SgrChange(ColourMode::kMonochrome, state, LookOf(ColourMode::kMonochrome, 0x4E, true, false)),
      "");  // yellow on red: bright on dark, as before
  // Only bold has to go, and the reset alone already leaves the plain look.
  EXPECT_EQ(
      SgrChange(ColourMode::kMonochrome, state, LookOf(ColourMode::kMonochrome, 0x07, true, false)),
      "0");
}

}  // namespace
}  // namespace wordview
