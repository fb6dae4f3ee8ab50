/*
 * Moves the console only after a range check that both entry points share, so a rejected position
 * leaves the console where it was.
 */
#include "screen/console.h"

#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

}  // namespace

void Locate(Program& program, int row, int column, Step step) {
  if (!OnScreen(row, column)) throw ProgramError(kErrorIllegalFunctionCall, step);
  program.platform.screen.SetConsolePosition({row, column});
}

void LocateColumn(Program& program, int column, Step step) {
  // The row is the console's own, not the visible cursor's, which direct writes move separately.
  Locate(program, program.platform.screen.ConsolePosition().row, column, step);
}

}  // namespace wordview
