/*
 * Runs the direct writer on an in-memory screen and reads back the cells, both cursor positions
 * and the number of cell writes. Parameterised cases cover the limits on length and column, and
 * separate tests cover the one-character blanking command and the choice of cursor. The write
 * count matters beside the cells, because rewriting identical content would leave them looking
 * untouched.
 */
#include "screen/fast_write.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_machine.h"
#include "screen/console.h"
#include "shell/program.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

constexpr int kRow = 4;

struct WriteCase {
  const char* name;
  int column;
  std::string text;
  int attribute;
  bool written;
  int cursorColumn;   // where the visible cursor stands afterwards
  int cellAttribute;  // the attribute byte of written cells
};

class FastWriteTest : public ::testing::TestWithParam<WriteCase> {
 protected:
  // Declared before program, which is built from its platform: members are initialised in
  // declaration order.
  MemoryMachine machine;
  Program program{machine.platform()};
};

TEST_P(FastWriteTest, WritesWholeTextsOrNothing) {
  const WriteCase& c = GetParam();
  // Puts the console and the visible cursor on the same cell, so the checks below can tell that
  // the write moves only the visible one.
  Locate(program, kRow, c.column, Step::kDrawBox);
  const ScreenSnapshot before = machine.screen.state();

  FastWrite(program, c.attribute, c.text);

  const ScreenSnapshot& after = machine.screen.state();
  EXPECT_EQ(after.visibleCursor, (ScreenPosition{kRow, c.cursorColumn}));
  EXPECT_EQ(after.console, (ScreenPosition{kRow, c.column}));
  if (!c.written) {
    EXPECT_EQ(machine.screen.cellWrites(), 0);
    EXPECT_EQ(after.cells, before.cells);
    return;
  }
  const int length = static_cast<int>(c.text.size());
  EXPECT_EQ(after.RowBytes(kRow, c.column, length), c.text);
  for (int column = c.column; column < c.column + length; ++column) {
    EXPECT_EQ(after.At(kRow, column).attribute, c.cellAttribute) << "column " << column;
  }
  // Nothing outside the text changes.
  EXPECT_EQ(machine.screen.cellWrites(), length);
}

const std::string kBoxAndControlCodes = "\xB3\xBF\xC0\xC4\xD9\xDA\x01\x07\x0A\x0D\x1B\x1F";

// From column 75 six characters fill cells 75 to 80 and leave the cursor at 81, while ten would
// reach 84 and are refused whole. Attribute 300 is 256 + 44, so the cells get 44. The literal with
// \xFF is split because the b would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Limits, FastWriteTest,
    ::testing::Values(WriteCase{"Empty", 5, "", 7, false, 5, 0},
                      WriteCase{"EightyOneCharacters", 1, std::string(81, 'a'), 7, false, 1, 0},
                      WriteCase{"PastColumnEighty", 75, "0123456789", 7, false, 75, 0},
                      WriteCase{"EndsInColumnEighty", 75, "012345", 0x1F, true, 81, 0x1F},
                      WriteCase{"WholeRow", 1, std::string(80, 'r'), 0x70, true, 81, 0x70},
                      WriteCase{"OneCharacter", 80, "z", 7, true, 81, 7},
                      WriteCase{"LowByteOfTheAttribute", 3, "ab", 300, true, 5, 44},
                      WriteCase{"BoxAndControlCodesUnchanged", 10, kBoxAndControlCodes, 0x4E, true,
                                10 + static_cast<int>(kBoxAndControlCodes.size()), 0x4E},
                      WriteCase{"CodeTwoFiftyFiveInALongerText", 20,
                                "a\xFF"
                                "b",
                                7, true, 23, 7}),
    test_cases::CaseName);

TEST(FastWriteFillTest, CodeTwoFiftyFiveAloneBlanksTheWholeScreen) {
  MemoryMachine machine;
  Program program(machine.platform());
  Locate(program, 12, 1, Step::kDrawBox);
  // Gives the fill something to erase away from the cursor's own row.
  FastWrite(program, 7, std::string(80, 'x'));
  Locate(program, 7, 30, Step::kDrawBox);

  FastWrite(program, 0x11E, "\xFF");

  const ScreenSnapshot& s = machine.screen.state();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(s.At(row, column), (ScreenCell{' ', 0x1E})) << row << "," << column;
    }
  }
  EXPECT_EQ(s.visibleCursor, (ScreenPosition{7, 30}));
}

// The "e" in column 80 leaves the cursor at 81, where even one character would pass the row, so
// the column limit wins over the fill command and the count stays at 1.
TEST(FastWriteFillTest, FillCommandWithTheCursorPastTheRowWritesNothing) {
  MemoryMachine machine;
  Program program(machine.platform());
  Locate(program, 6, 80, Step::kDrawBox);
  FastWrite(program, 7, "e");
  FastWrite(program, 0x1E, "\xFF");
  EXPECT_EQ(machine.screen.cellWrites(), 1);
  EXPECT_EQ(machine.screen.state().At(1, 1).attribute, 7);
  EXPECT_EQ(machine.screen.state().visibleCursor, (ScreenPosition{6, 81}));
}

TEST(FastWriteFillTest, WritesAtTheVisibleCursorNotTheConsole) {
  MemoryMachine machine;
  Program program(machine.platform());
  Locate(program, 2, 2, Step::kDrawBox);
  // Parts the two cursors, which Locate had left together at 2,2.
  machine.screen.SetVisibleCursor({9, 70});
  FastWrite(program, 7, "hello");
  const ScreenSnapshot& s = machine.screen.state();
  EXPECT_EQ(s.RowBytes(9, 70, 5), "hello");
  EXPECT_EQ(s.RowBytes(2, 2, 5), "     ");
  EXPECT_EQ(s.visibleCursor, (ScreenPosition{9, 75}));
  EXPECT_EQ(s.console, (ScreenPosition{2, 2}));
}

}  // namespace
}  // namespace wordview
