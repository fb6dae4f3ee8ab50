// The cursor switch, the normal and highlight colours (for direct writes and the console at
// once), whole-screen blanking, and writing a prepared text with the console moved behind it.
#ifndef WORDVIEW_SCREEN_CURSOR_COLOURS_H_
#define WORDVIEW_SCREEN_CURSOR_COLOURS_H_

#include <cstdint>

#include "platform/platform.h"

namespace wordview {

struct Program;

// The attribute of a foreground colour on a background colour: foreground + 16 x background.
inline int16_t Attribute(int foreground, int background) {
  return static_cast<int16_t>(background * 16 + foreground);
}

// Shows the cursor at the console position in the shape of the display kind.
void CursorOn(Program& program);
// Hides the cursor, keeping its shape and the console position.
void CursorOff(Program& program);
// textColour on backgroundColour for both paths; the border follows the background.
void NormalColours(Program& program);
// highlightColour on highlightBackground for both paths; the border stays.
void HighlightColours(Program& program);
// Every cell blank in writeAttribute; the console at row 1, column 1.
void BlankScreen(Program& program);
// The whole screen blank in the background colour; the console at row 1, column 1.
void ClearToBackground(Program& program);
// Writes writeBuffer at the cursor, puts the console column behind it, empties writeBuffer
// and selects the normal colours.
void WriteAndAdvance(Program& program);

// The console column WriteAndAdvance puts behind a text of `length` characters: its length
// plus 4 wherever the text started (for a text from column 3, one blank column behind it), or
// 0 when that is not left of column 80 and the console stays where the text began.
constexpr int AdvancedColumn(int length) {
  return length + 4 < kScreenColumns ? length + 4 : 0;
}

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_CURSOR_COLOURS_H_
