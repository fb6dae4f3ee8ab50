// Single-line frames with a blank interior, and the blanking of whole rows, both in
// writeAttribute. Inputs are the BoxState fields.
#ifndef WORDVIEW_SCREEN_BOXES_H_
#define WORDVIEW_SCREEN_BOXES_H_

namespace wordview {

struct Program;

void DrawBox(Program& program);
void ClearRows(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_BOXES_H_
