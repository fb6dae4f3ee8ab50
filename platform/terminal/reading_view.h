// Reading mode: the screen as it is sent to people who read it with a screen reader (Orca in
// a terminal, speakup on the console) or a braille display (BRLTTY). The program's cells stay
// as they are; only what goes to the terminal differs: line-drawing and shading cells go out
// as blanks in their colours, so that a menu is read as its words and not as a run of "box
// drawing light horizontal", and a hidden cursor is parked where the screen's text begins,
// since those readers follow the cursor.
#ifndef WORDVIEW_PLATFORM_TERMINAL_READING_VIEW_H_
#define WORDVIEW_PLATFORM_TERMINAL_READING_VIEW_H_

#include <array>

#include "platform/screen_model.h"

namespace wordview {

// Whether a glyph is a piece of a line or a box, or a shade or a block (U+2500 to U+259F).
bool IsLineOrShade(char32_t glyph);

// The frame reading mode sends for `frame`, drawn with `glyphs` (the code page's): every
// cell whose glyph is a line or a shade becomes a blank of the same attribute, and while the
// cursor is hidden and the program marked where reading starts, the visible cursor moves to
// the first cell that shows anything from that row down. A shown cursor (an answer field, a
// menu's prompt) stays where the program put it.
ScreenSnapshot ReadingView(const ScreenSnapshot& frame, const std::array<char32_t, 256>& glyphs);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_READING_VIEW_H_
