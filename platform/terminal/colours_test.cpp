#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

namespace wordview {
namespace {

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

TEST(ColoursTest, TrueColourOnlyWhenTheTerminalSaysSo) {
  EXPECT_EQ(ColourModeFor("truecolor"), ColourMode::kTrueColour);
  EXPECT_EQ(ColourModeFor("24bit"), ColourMode::kTrueColour);
  EXPECT_EQ(ColourModeFor(nullptr), ColourMode::kAnsi16);
  EXPECT_EQ(ColourModeFor(""), ColourMode::kAnsi16);
  EXPECT_EQ(ColourModeFor("256color"), ColourMode::kAnsi16);
}

}  // namespace
}  // namespace wordview
