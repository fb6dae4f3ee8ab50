/*
 * Draws boxes and clears row ranges on an in-memory screen, then compares the characters, the
 * attributes and the final console position with expected values. The parameterised tests first
 * cover the screen with filler text in attribute 7, so a cell that was painted or spared by
 * mistake shows up by its character or its attribute. Position, size and colour reach DrawBox and
 * ClearRows only through the box fields and writeAttribute, which is why each test sets those
 * before the call. Expected strings hold one byte per screen cell.
 */
#include "screen/boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "screen/console.h"
#include "screen/fast_write.h"
#include "shell/program.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

// Has to differ from the filler's attribute 7, because the test counts the painted cells by this
// value alone.
constexpr int kBoxAttribute = 0x4E;

struct BoxCase {
  const char* name;
  int top;
  int left;
  int width;
  int height;
  std::vector<std::string> rows;  // the expected cells from `left`, one string per row
  int bottomRow;                  // where the console is left, at column `left`
};

class DrawBoxTest : public ::testing::TestWithParam<BoxCase> {
 protected:
  // Declared before the program because members are built in this order and the program is
  // constructed from the machine's platform.
  MemoryMachine machine;
  Program program{machine.platform()};
};

TEST_P(DrawBoxTest, DrawsTheFrameWithABlankInteriorInWriteAttribute) {
  const BoxCase& c = GetParam();
  // Old text under the box, so that the blank interior shows.
  for (int row = 1; row <= kScreenRows; ++row) {
    // FastWrite starts at the visible cursor and never wraps to the next row, so each filler row
    // needs its own positioning.
    Locate(program, row, 1, Step::kDrawBox);
    FastWrite(program, 7, std::string(80, '.'));
  }
  program.video.writeAttribute = kBoxAttribute;
  program.box.boxTop = static_cast<int16_t>(c.top);
  program.box.boxLeft = static_cast<int16_t>(c.left);
  program.box.boxWidth = static_cast<int16_t>(c.width);
  program.box.boxHeight = static_cast<int16_t>(c.height);

  DrawBox(program);

  const ScreenSnapshot& s = machine.screen.state();
  int boxCells = 0;
  // With no expected rows the loop compares nothing and boxCells stays 0, which makes the count
  // below demand an untouched screen.
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const int row = c.top + static_cast<int>(i);
    EXPECT_EQ(s.RowBytes(row, c.left, c.width), c.rows[i]) << "row " << row;
    boxCells += static_cast<int>(c.rows[i].size());
  }
  // Counting over the whole screen catches spills outside the box that the row comparison cannot
  // see: MenuBox, for example, must give exactly 4 x 30 = 120 cells.
  int painted = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (s.At(row, column).attribute == kBoxAttribute) ++painted;
    }
  }
  EXPECT_EQ(painted, boxCells);  // every cell of the box and no other
  EXPECT_EQ(s.console, (ScreenPosition{c.bottomRow, c.left}));
}

// A width of 30 leaves 28 fill characters between the two end characters.
const std::string kTopOf30 = "\xDA" + std::string(28, '\xC4') + "\xBF";
const std::string kSideOf30 = "\xB3" + std::string(28, ' ') + "\xB3";
const std::string kBottomOf30 = "\xC0" + std::string(28, '\xC4') + "\xD9";

// The cases sit on the limits. BottomRightCorner ends at column 77 + 4 - 1 = 80 and row 23 + 3 - 1
// = 25. From column 52 a width of 30 would end in column 81, and a width of 81 is longer than a
// row, so FastWrite refuses each line; the console still reaches the bottom row because the
// positioning does not depend on the write. For height 1 at row 1 the bottom is max(1, 2) = 2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, DrawBoxTest,
    ::testing::Values(
        BoxCase{"BottomRightCorner",
                23,
                77,
                4,
                3,
                {"\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
                25},
        BoxCase{"MenuBox", 5, 25, 30, 4, {kTopOf30, kSideOf30, kSideOf30, kBottomOf30}, 8},
        BoxCase{"WidthTwo", 10, 1, 2, 3, {"\xDA\xBF", "\xB3\xB3", "\xC0\xD9"}, 12},
        BoxCase{"HeightTwo", 1, 1, 3, 2, {"\xDA\xC4\xBF", "\xC0\xC4\xD9"}, 2},
        BoxCase{"HeightOneIsDrawnLikeTwo", 1, 78, 3, 1, {"\xDA\xC4\xBF", "\xC0\xC4\xD9"}, 2},
        BoxCase{"RightEdgeInColumn81DrawsNothing", 5, 52, 30, 4, {}, 8},
        BoxCase{"WiderThanTheScreenDrawsNothing", 5, 1, 81, 3, {}, 7}),
    test_cases::CaseName);

// Lines of exactly 80 characters are the longest FastWrite accepts, and rows 1 and 25 are the
// outermost Locate allows, so an off-by-one in either check breaks this frame.
TEST(FullScreenBoxTest, FramesTheWholeScreen) {
  MemoryMachine machine;
  Program program(machine.platform());
  program.video.writeAttribute = 0x17;
  program.box = BoxState{};
  program.box.boxTop = 1;
  program.box.boxLeft = 1;
  program.box.boxWidth = 80;
  program.box.boxHeight = 25;
  DrawBox(program);
  const ScreenSnapshot& s = machine.screen.state();
  EXPECT_EQ(s.RowBytes(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(s.RowBytes(row), "\xB3" + std::string(78, ' ') + "\xB3") << row;
  }
  EXPECT_EQ(s.RowBytes(25), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(s.At(25, 80).attribute, 0x17);
  // DrawBox builds each line in the shared boxLine field, so the bottom edge is what remains there
  // afterwards.
  EXPECT_EQ(program.box.boxLine, "\xC0" + std::string(78, '\xC4') + "\xD9");
}

// Both ends are inclusive; a `from` greater than `to` means an empty range.
struct ClearCase {
  const char* name;
  int from;
  int to;
};

class ClearRowsTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearRowsTest, BlanksExactlyTheRowsInWriteAttribute) {
  const ClearCase& c = GetParam();
  MemoryMachine machine;
  Program program(machine.platform());
  for (int row = 1; row <= kScreenRows; ++row) {
    Locate(program, row, 1, Step::kDrawBox);
    FastWrite(program, 7, std::string(80, 'x'));
  }
  // Parks the console away from column 1, so that an empty range, which must not position
  // anything, can be told from one that did.
  Locate(program, 3, 33, Step::kDrawBox);
  program.video.writeAttribute = 0x1F;
  program.box.clearFromRow = static_cast<int16_t>(c.from);
  program.box.clearToRow = static_cast<int16_t>(c.to);

  ClearRows(program);

  const ScreenSnapshot& s = machine.screen.state();
  for (int row = 1; row <= kScreenRows; ++row) {
    const bool cleared = row >= c.from && row <= c.to;
    EXPECT_EQ(s.RowBytes(row), std::string(80, cleared ? ' ' : 'x')) << "row " << row;
    // Column 80 is checked because it is the last cell a blank line reaches; a shorter one would
    // leave the filler's attribute 7 here.
    EXPECT_EQ(s.At(row, 80).attribute, cleared ? 0x1F : 7) << "row " << row;
  }
  // Each blanked row leaves the console at its column 1, so the last row decides; for 21 to 20 the
  // parked position 3,33 must survive.
  const ScreenPosition expected = c.from <= c.to ? ScreenPosition{c.to, 1} : ScreenPosition{3, 33};
  EXPECT_EQ(s.console, expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ClearRowsTest,
                         ::testing::Values(ClearCase{"LastRowOnly", 25, 25},
                                           ClearCase{"EmptyRange", 21, 20},
                                           ClearCase{"PrintingRows", 16, 20},
                                           ClearCase{"WholeScreen", 1, 25}),
                         test_cases::CaseName);

}  // namespace
}  // namespace wordview
