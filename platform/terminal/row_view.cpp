/*
 * Chooses which 24 rows to show and cuts them out of the frame. ViewTop compares two frames and
 * yields a first row; ViewOf takes such a row and shifts the cells, the cursor and the console
 * position up by the same amount.
 */
#include "platform/terminal/row_view.h"

#include <algorithm>

namespace wordview {

namespace {

bool HoldsGlyph(const ScreenSnapshot& frame, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    std::uint8_t code = frame.At(row, column).character;
    if (code != ' ' && code != 0 && code != 255) return true;
  }
  return false;
}

bool RowChanged(const ScreenSnapshot& before, const ScreenSnapshot& now, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (before.At(row, column) != now.At(row, column)) return true;
  }
  return false;
}

}  // namespace

int ViewTop(const ScreenSnapshot& before, const ScreenSnapshot& now, int top) {
  if (now.cursorShown && now.visibleCursor.row == 1) return 1;
  if (now.cursorShown && now.visibleCursor.row == kScreenRows) return 2;
  const bool first = HoldsGlyph(now, 1);
  const bool last = HoldsGlyph(now, kScreenRows);
  if (first != last) return first ? 1 : 2;
  // Both ends agree from here on, so this means that neither holds a glyph.
  if (!first) return 2;
  if (RowChanged(before, now, kScreenRows)) return 2;
  if (RowChanged(before, now, 1)) return 1;
  return top;
}

ScreenSnapshot ViewOf(const ScreenSnapshot& frame, int top) {
  ScreenSnapshot view = frame;
  const auto from = frame.cells.begin() + (top - 1) * kScreenColumns;
  std::copy(from, from + kViewRows * kScreenColumns, view.cells.begin());
  std::fill(view.cells.begin() + kViewRows * kScreenColumns, view.cells.end(),
            ScreenCell{' ', 0x07});
  // With top 1 a cursor on row 25 would stay on 25, and with top 2 one on row 1 would land on 0;
  // the clamp brings them to 24 and 1.
  view.visibleCursor.row = std::clamp(frame.visibleCursor.row - top + 1, 1, kViewRows);
  view.console.row = std::clamp(frame.console.row - top + 1, 1, kViewRows);
  return view;
}

}  // namespace wordview
