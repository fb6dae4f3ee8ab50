// The cursor switch, the normal and highlight colours (for direct writes and the console at
// once), whole-screen blanking, and writing a prepared text with the console moved behind it.
#ifndef WORDVIEW_SCREEN_CURSOR_COLOURS_H_
#define WORDVIEW_SCREEN_CURSOR_COLOURS_H_

namespace wordview {

struct Program;

void CursorOn(Program& program);
void CursorOff(Program& program);
void NormalColours(Program& program);
void HighlightColours(Program& program);
void BlankScreen(Program& program);
void ClearToBackground(Program& program);
void WriteAndAdvance(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_CURSOR_COLOURS_H_
