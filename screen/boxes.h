// Single-line frames with a blank interior, and the blanking of whole rows, both in
// writeAttribute. Inputs are the BoxState fields.
#ifndef WORDVIEW_SCREEN_BOXES_H_
#define WORDVIEW_SCREEN_BOXES_H_

#include "shell/step_numbers.h"

namespace wordview {

struct Program;

// Draws the frame of boxTop, boxLeft, boxWidth, boxHeight with a blank interior; the console
// is left at the start of the bottom edge.
void DrawBox(Program& program);
// Blanks the rows clearFromRow to clearToRow; nothing when the range is empty.
void ClearRows(Program& program);
// Blanks one whole row in writeAttribute; the console is left at its column 1. A row outside
// 1-25 is error 5 at `step`.
void BlankRow(Program& program, int row, Step step);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_BOXES_H_
