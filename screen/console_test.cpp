/*
 * Checks that valid positions move the console and the visible cursor together, and that invalid
 * ones raise the error with the caller's step and move nothing. The failure tests first put the
 * console at a known valid place, so that an unchanged position afterwards proves the check came
 * before the move.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "testing/raises_program_error.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

struct PositionCase {
  const char* name;
  int row;
  int column;
};

class LocateTest : public ::testing::TestWithParam<PositionCase> {
 protected:
  MemoryMachine machine;
  Program program{machine.platform()};
};

TEST(ConsoleTest, SetsTheConsoleAndTheVisibleCursorAtTheCorners) {
  MemoryMachine machine;
  Program program(machine.platform());
  // The four corners are the extreme valid pairs, so a limit that is one too strict fails here.
  for (ScreenPosition corner : {ScreenPosition{1, 1}, ScreenPosition{25, 80}, ScreenPosition{1, 80},
                                ScreenPosition{25, 1}}) {
    Locate(program, corner.row, corner.column, Step::kDrawBox);
    EXPECT_EQ(machine.screen.state().console, corner);
    EXPECT_EQ(machine.screen.state().visibleCursor, corner);
  }
}

TEST(ConsoleTest, LocateColumnKeepsTheRow) {
  MemoryMachine machine;
  Program program(machine.platform());
  Locate(program, 12, 40, Step::kDrawBox);
  LocateColumn(program, 7, Step::kWriteAndAdvance);
  EXPECT_EQ(machine.screen.state().console, (ScreenPosition{12, 7}));
  // Column 81 is the first one past the right edge; row 12 is valid, so the column alone causes
  // the error.
  ASSERT_TRUE(RaisesProgramError([&] { LocateColumn(program, 81, Step::kWriteAndAdvance); },
                                 kErrorIllegalFunctionCall, Step::kWriteAndAdvance));
  EXPECT_EQ(machine.screen.state().console, (ScreenPosition{12, 7}));
}

TEST_P(LocateTest, OffTheScreenIsErrorFiveAtTheCallersStep) {
  const PositionCase& c = GetParam();
  Locate(program, 5, 6, Step::kDrawBox);
  // The step differs from the one used for the valid call above, so the reported step must come
  // from the failing call.
  ASSERT_TRUE(RaisesProgramError([&] { Locate(program, c.row, c.column, Step::kShowPromptText); },
                                 kErrorIllegalFunctionCall, Step::kShowPromptText));
  EXPECT_EQ(machine.screen.state().console, (ScreenPosition{5, 6}));
}

// Four cases leave the range by one in a single coordinate while the other stays valid, so each of
// the four limits is tested on its own.
INSTANTIATE_TEST_SUITE_P(Positions, LocateTest,
                         ::testing::Values(PositionCase{"RowZero", 0, 1},
                                           PositionCase{"Row26", 26, 1},
                                           PositionCase{"ColumnZero", 1, 0},
                                           PositionCase{"Column81", 1, 81},
                                           PositionCase{"Negative", -1, -1}),
                         test_cases::CaseName);

}  // namespace
}  // namespace wordview
