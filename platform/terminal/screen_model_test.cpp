/*
 * Drives ScreenModel through its public calls and reads the result back from the frame and the two
 * positions. Each test starts with a new model, so the state checked first, blank cells, a hidden
 * cursor and the console at row 1, column 1, is where the others begin.
 */
#include "platform/terminal/screen_model.h"

#include <string>

#include <gtest/gtest.h>

namespace wordview {
namespace {

std::string Row(const ScreenModel& model, int row, int from, int length) {
  std::string text;
  for (int c = from; c < from + length; ++c) {
    text += static_cast<char>(model.frame().At(row, c).character);
  }
  return text;
}

TEST(ScreenModelTest, StartsBlankWithTheCursorHidden) {
  ScreenModel model;
  for (const ScreenCell& cell : model.frame().cells) EXPECT_EQ(cell, (ScreenCell{' ', 7}));
  EXPECT_FALSE(model.frame().cursorShown);
  EXPECT_EQ(model.ConsolePosition(), (ScreenPosition{1, 1}));
  EXPECT_EQ(model.frame().border, -1);
}

TEST(ScreenModelTest, ConsoleWriteFollowsReturnsAndLineFeedsInTheConsoleColours) {
  ScreenModel model;
  model.SetConsoleColours(14, 1);
  model.SetConsolePosition({3, 5});
  // CR LF takes the console from row 3 to row 4, column 1; after cd the lone line feed keeps
  // column 3, so ef fills columns 3 and 4 of row 5 and leaves the console at column 5.
  model.ConsoleWrite("ab\r\ncd\nef");
  EXPECT_EQ(Row(model, 3, 5, 2), "ab");
  EXPECT_EQ(Row(model, 4, 1, 2), "cd");
  EXPECT_EQ(Row(model, 5, 3, 2), "ef");  // a line feed alone keeps the column
  EXPECT_EQ(model.frame().At(5, 3).attribute, 0x1E);
  EXPECT_EQ(model.ConsolePosition(), (ScreenPosition{5, 5}));
  EXPECT_EQ(model.VisibleCursor(), (ScreenPosition{5, 5}));
}

TEST(ScreenModelTest, ConsoleWriteWrapsAfterColumn80AndNeverScrolls) {
  ScreenModel model;
  model.SetConsolePosition({24, 79});
  model.ConsoleWrite("abcd");
  EXPECT_EQ(Row(model, 24, 79, 2), "ab");
  EXPECT_EQ(Row(model, 25, 1, 2), "cd");
  model.SetConsolePosition({25, 79});
  // The x fills column 80, the console wraps to column 1 of row 25, and yz overwrites the cd
  // written above; the two line feeds then change nothing.
  model.ConsoleWrite("wxyz\n\n");
  EXPECT_EQ(Row(model, 25, 79, 2), "wx");
  EXPECT_EQ(Row(model, 25, 1, 2), "yz");  // past row 25 the console stays on row 25
  EXPECT_EQ(Row(model, 24, 79, 2), "ab");
  EXPECT_EQ(model.ConsolePosition(), (ScreenPosition{25, 3}));
}

TEST(ScreenModelTest, EveryByteButReturnAndLineFeedIsAGlyph) {
  ScreenModel model;
  // The explicit length keeps the zero byte and the one after it; built from the literal alone,
  // the string would end at the zero.
  model.ConsoleWrite(std::string("\x1b\x07\x08\x09\x00\xff", 6));
  EXPECT_EQ(Row(model, 1, 1, 6), std::string("\x1b\x07\x08\x09\x00\xff", 6));
  EXPECT_EQ(model.ConsolePosition(), (ScreenPosition{1, 7}));
}

TEST(ScreenModelTest, TheVisibleCursorMovesWithoutTheConsole) {
  ScreenModel model;
  model.SetConsolePosition({10, 20});
  model.SetVisibleCursor({3, 81});
  EXPECT_EQ(model.VisibleCursor(), (ScreenPosition{3, 81}));
  EXPECT_EQ(model.ConsolePosition(), (ScreenPosition{10, 20}));
  model.WriteCell({3, 80}, 'q', 0x4F);
  EXPECT_EQ(model.frame().At(3, 80), (ScreenCell{'q', 0x4F}));
  EXPECT_EQ(model.VisibleCursor(), (ScreenPosition{3, 81}));  // cell writes move nothing
  // Showing the cursor brings it to the console position; so does setting the position.
  model.ShowCursor(6, 7);
  EXPECT_TRUE(model.frame().cursorShown);
  EXPECT_EQ(model.VisibleCursor(), (ScreenPosition{10, 20}));
  model.SetVisibleCursor({1, 1});
  model.SetConsolePosition({2, 2});
  EXPECT_EQ(model.VisibleCursor(), (ScreenPosition{2, 2}));
  model.HideCursor();
  EXPECT_FALSE(model.frame().cursorShown);
  EXPECT_EQ(model.VisibleCursor(), (ScreenPosition{2, 2}));
}

TEST(ScreenModelTest, ClearScreenUsesTheConsoleColoursAndGoesHome) {
  ScreenModel model;
  model.SetConsoleColours(15, 4);
  model.SetConsolePosition({9, 9});
  model.ClearScreen();
  // Foreground 15 and background 4 pack into 4 * 16 + 15 = 79, which is 0x4F.
  for (const ScreenCell& cell : model.frame().cells) EXPECT_EQ(cell, (ScreenCell{' ', 0x4F}));
  EXPECT_EQ(model.ConsolePosition(), (ScreenPosition{1, 1}));
  EXPECT_EQ(model.VisibleCursor(), (ScreenPosition{1, 1}));
}

TEST(ScreenModelTest, CursorShapeFollowsTheScanLines) {
  struct Case {
    int start, end;
    CursorShape shape;
  };
  // The shape depends on the difference: 7 - 6 and 13 - 12 are 1, below the threshold of 3, while
  // 7 - 0 and 13 - 0 lie above it.
  const Case cases[] = {{6, 7, CursorShape::kUnderline},
                        {12, 13, CursorShape::kUnderline},
                        {0, 7, CursorShape::kBlock},
                        {0, 13, CursorShape::kBlock}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShapeForScanLines(c.start, c.end), c.shape) << c.start << "-" << c.end;
  }
}

}  // namespace
}  // namespace wordview
