/*
 * Works on a copy of the frame in two steps: blanking the lines and shades comes first, so that
 * the cursor search below passes over them.
 */
#include "platform/terminal/reading_view.h"

namespace wordview {

bool IsLineOrShade(char32_t glyph) {
  return glyph >= 0x2500 && glyph <= 0x259F;
}

ScreenSnapshot ReadingView(const ScreenSnapshot& frame, const std::array<char32_t, 256>& glyphs) {
  ScreenSnapshot view = frame;
  for (ScreenCell& cell : view.cells) {
    if (IsLineOrShade(glyphs[cell.character])) cell.character = ' ';
  }
  if (view.cursorShown || view.readingStartRow < 1 || view.readingStartRow > kScreenRows) {
    return view;
  }
  for (int row = view.readingStartRow; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Comparing glyphs, not codes, lets every code drawn as a space count as blank.
      if (glyphs[view.At(row, column).character] != U' ') {
        view.visibleCursor = {row, column};
        return view;
      }
    }
  }
  return view;
}

}  // namespace wordview
