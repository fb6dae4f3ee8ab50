// Single-line frames with a blank interior, and the blanking of whole rows, both in
// writeAttribute. Inputs are the BoxState fields.
#ifndef WORDVIEW_SCREEN_BOXES_H_
#define WORDVIEW_SCREEN_BOXES_H_

#include "shell/step_numbers.h"

namespace wordview {

struct Program;

void DrawBox(Program& program);
void ClearRows(Program& program);
// Blanks one whole row in writeAttribute; the console is left at its column 1. A row outside
// 1-25 is error 5 at `step`.
void BlankRow(Program& program, int row, Step step);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_BOXES_H_
