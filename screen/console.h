// Positioning the console, with the range check every caller relies on: a position outside
// rows 1-25 or columns 1-80 is error 5 at the caller's step.
#ifndef WORDVIEW_SCREEN_CONSOLE_H_
#define WORDVIEW_SCREEN_CONSOLE_H_

#include "shell/step_numbers.h"

namespace wordview {

struct Program;

// Sets the console position (and with it the visible cursor).
void Locate(Program& program, int row, int column, Step step);
// Sets the console column, keeping the row.
void LocateColumn(Program& program, int column, Step step);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_CONSOLE_H_
