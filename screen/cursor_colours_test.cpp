/*
 * Exercises the cursor switch, the colour selection, the blanking and the write-and-advance step
 * against an in-memory screen. Most checks look at both sides of an operation: the program's own
 * fields, such as writeAttribute and cursorShown, and the state the screen ended up in. Tests
 * first bring the screen into a state that differs from the expected one, so that a call that does
 * nothing cannot pass.
 */
#include "screen/cursor_colours.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_machine.h"
#include "screen/console.h"
#include "screen/fast_write.h"
#include "shell/program.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

class CursorColoursTest : public ::testing::Test {
 protected:
  // Four different colours, so a mix-up of any two shows: normal is 1 x 16 + 15 = 31 and highlight
  // is 4 x 16 + 14 = 78, or 0x4E.
  CursorColoursTest() {
    program.colours.backgroundColour = 1;
    program.colours.textColour = 15;
    program.colours.highlightColour = 14;
    program.colours.highlightBackground = 4;
  }
  const ScreenSnapshot& screen() const { return machine.screen.state(); }

  // Must stay ahead of the program, which is constructed from this machine's platform.
  MemoryMachine machine;
  Program program{machine.platform()};
};

struct ShapeCase {
  int displayKind;
  int startLine;
  int endLine;
};

class CursorShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapeTest, CursorOnShowsTheShapeOfTheDisplayAtTheConsole) {
  const ShapeCase& c = GetParam();
  MemoryMachine machine;
  Program program(machine.platform());
  program.shell.displayKind = static_cast<int16_t>(c.displayKind);
  Locate(program, 10, 20, Step::kDrawBox);
  // Starts from a hidden cursor, so the checks below can only pass if CursorOn switches it on.
  CursorOff(program);
  FastWrite(program, 7, "moved");  // the visible cursor goes elsewhere in between

  CursorOn(program);

  const ScreenSnapshot& s = machine.screen.state();
  EXPECT_EQ(program.video.cursorShown, 1);
  EXPECT_TRUE(s.cursorShown);
  EXPECT_EQ(s.cursorStartLine, c.startLine);
  EXPECT_EQ(s.cursorEndLine, c.endLine);
  // The write moved the visible cursor to column 25 while the console stayed at 20, so showing the
  // cursor has to bring it back.
  EXPECT_EQ(s.visibleCursor, (ScreenPosition{10, 20}));
  EXPECT_EQ(s.console, (ScreenPosition{10, 20}));
}

INSTANTIATE_TEST_SUITE_P(DisplayKinds, CursorShapeTest,
                         ::testing::Values(ShapeCase{0, 6, 7}, ShapeCase{2, 6, 7},
                                           ShapeCase{1, 12, 13}, ShapeCase{3, 12, 13},
                                           ShapeCase{255, 12, 13}),
                         [](const auto& param_info) {
                           return "Kind" + std::to_string(param_info.param.displayKind);
                         });

TEST_F(CursorColoursTest, CursorOffHidesWithoutMovingOrReshaping) {
  program.shell.displayKind = 1;
  Locate(program, 3, 4, Step::kDrawBox);
  CursorOn(program);
  CursorOff(program);
  EXPECT_EQ(program.video.cursorShown, 0);
  EXPECT_FALSE(screen().cursorShown);
  EXPECT_EQ(screen().cursorStartLine, 12);
  EXPECT_EQ(screen().console, (ScreenPosition{3, 4}));
}

TEST_F(CursorColoursTest, NormalColoursSetBothPathsAndTheBorder) {
  NormalColours(program);
  EXPECT_EQ(program.video.writeAttribute, 31);
  EXPECT_EQ(screen().consoleForeground, 15);
  EXPECT_EQ(screen().consoleBackground, 1);
  EXPECT_EQ(screen().border, 1);
}

TEST_F(CursorColoursTest, HighlightColoursLeaveTheBorder) {
  // Sets the border to 1 first; the highlight background is 4, so a border that followed it would
  // be noticed.
  NormalColours(program);
  HighlightColours(program);
  EXPECT_EQ(program.video.writeAttribute, 4 * 16 + 14);
  EXPECT_EQ(screen().consoleForeground, 14);
  EXPECT_EQ(screen().consoleBackground, 4);
  EXPECT_EQ(screen().border, 1);
}

// Every cell a blank of `attribute`.
void ExpectBlankScreen(const ScreenSnapshot& s, int attribute) {
  // The fatal assertion stops at the first wrong cell instead of reporting up to 2000 of them. It
  // leaves only this helper, which must return void for that, and the calling test goes on.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(s.At(row, column), (ScreenCell{' ', static_cast<std::uint8_t>(attribute)}))
          << row << "," << column;
    }
  }
}

TEST_F(CursorColoursTest, BlankScreenFillsInWriteAttributeAndGoesHome) {
  Locate(program, 20, 1, Step::kDrawBox);
  FastWrite(program, 7, "text to go");
  // Moves the console away from the home position, so that its return to row 1, column 1 is
  // visible.
  Locate(program, 20, 50, Step::kDrawBox);
  program.video.writeAttribute = 0x2F;

  BlankScreen(program);

  ExpectBlankScreen(screen(), 0x2F);
  EXPECT_EQ(screen().console, (ScreenPosition{1, 1}));
  EXPECT_EQ(screen().visibleCursor, (ScreenPosition{1, 1}));
  EXPECT_EQ(program.video.writeAttribute, 0x2F);
}

TEST_F(CursorColoursTest, ClearToBackgroundUsesTheBackgroundForBothColours) {
  // Replaces the fixture's background 1, so the expected attribute becomes 4 x 16 + 4 = 68 and the
  // console background 4.
  program.colours.backgroundColour = 4;
  NormalColours(program);
  Locate(program, 9, 9, Step::kDrawBox);
  FastWrite(program, 7, "text to go");

  ClearToBackground(program);

  ExpectBlankScreen(screen(), 68);
  EXPECT_EQ(program.video.writeAttribute, 68);
  EXPECT_EQ(screen().console, (ScreenPosition{1, 1}));
  // The console colours stay the ones selected before; the caller picks its own next.
  EXPECT_EQ(screen().consoleForeground, 15);
  EXPECT_EQ(screen().consoleBackground, 4);
}

// `written` is false where FastWrite refuses the text; consoleColumn is still given then, because
// the advance depends on the length alone.
struct AdvanceCase {
  const char* name;
  int startColumn;
  int length;
  bool written;
  int consoleColumn;
};

// The fixture already derives from the test base class, so the parameter is added through the
// interface class rather than a second TestWithParam base.
class WriteAndAdvanceTest : public CursorColoursTest,
                            public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(WriteAndAdvanceTest, MovesTheConsoleBehindTheTextAndSelectsNormalColours) {
  const AdvanceCase& c = GetParam();
  // Selects highlight colours first, so the text's 0x4E and the normal 31 afterwards can be told
  // apart.
  HighlightColours(program);
  Locate(program, 8, c.startColumn, Step::kDrawBox);
  program.video.writeBuffer = std::string(static_cast<std::size_t>(c.length), 'w');

  WriteAndAdvance(program);

  EXPECT_EQ(screen().console, (ScreenPosition{8, c.consoleColumn}));
  if (c.written) {
    EXPECT_EQ(screen().RowBytes(8, c.startColumn, c.length), std::string(c.length, 'w'));
    EXPECT_EQ(screen().At(8, c.startColumn).attribute, 0x4E);  // in the colours of the call
  } else {
    // Nothing earlier in this test writes a cell, so the machine's total count must still be 0.
    EXPECT_EQ(machine.screen.cellWrites(), 0);
  }
  EXPECT_TRUE(program.video.writeBuffer.empty());
  EXPECT_EQ(program.video.writeAttribute, 31);
  EXPECT_EQ(screen().consoleForeground, 15);
  EXPECT_EQ(screen().consoleBackground, 1);
  EXPECT_EQ(screen().border, 1);
}

// A length of 75 advances to 79, while 76 would reach 80 and so leaves the console at its start.
// Ten characters from column 40 give 14, left of the text itself. From column 75 they would end in
// column 84, so nothing is written, yet the console still goes to 14. An empty text moves it to 0
// + 4 = 4.
INSTANTIATE_TEST_SUITE_P(Texts, WriteAndAdvanceTest,
                         ::testing::Values(AdvanceCase{"SeventyFiveCharacters", 3, 75, true, 79},
                                           AdvanceCase{"SeventySixCharacters", 3, 76, true, 3},
                                           AdvanceCase{"EightyCharacters", 1, 80, true, 1},
                                           AdvanceCase{"ColumnIgnoresTheStart", 40, 10, true, 14},
                                           AdvanceCase{"PastColumnEighty", 75, 10, false, 14},
                                           AdvanceCase{"TooLong", 1, 81, false, 1},
                                           AdvanceCase{"Empty", 30, 0, false, 4}),
                         test_cases::CaseName);

}  // namespace
}  // namespace wordview
