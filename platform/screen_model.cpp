/*
 * Carries out the console and cursor operations on one snapshot held in memory. Console writes and
 * clearing take their position and colours from that snapshot, so colours have to be set before
 * the text or blanks that should carry them. Positions given to the model are clamped on the way
 * in, which keeps the cell index inside the array. Direct cell writes bring their own position and
 * attribute and leave the console state untouched.
 */
#include "platform/screen_model.h"

#include <algorithm>

#include "platform/cp437.h"

namespace wordview {

namespace {

// The caller passes the last column because the visible cursor may stand one past the row's end,
// while a cell may not.
ScreenPosition Clamp(ScreenPosition position, int lastColumn) {
  return {std::clamp(position.row, 1, kScreenRows), std::clamp(position.column, 1, lastColumn)};
}

}  // namespace

std::string ScreenSnapshot::RowText(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
    out += Cp437GlyphUtf8(At(row, c).character);
  }
  return out;
}

std::string ScreenSnapshot::RowBytes(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
    out += static_cast<char>(At(row, c).character);
  }
  return out;
}

std::uint8_t ScreenModel::ConsoleAttribute() const {
  // Three background bits keep bit 7 clear: foreground 14 on background 9 gives 14 | (1 << 4) =
  // 0x1E.
  return static_cast<std::uint8_t>((state_.consoleForeground & 15) |
                                   ((state_.consoleBackground & 7) << 4));
}

void ScreenModel::SetConsolePosition(ScreenPosition position) {
  state_.console = Clamp(position, kScreenColumns);
  state_.visibleCursor = state_.console;
}

void ScreenModel::SetConsoleColours(int foreground, int background) {
  state_.consoleForeground = foreground;
  state_.consoleBackground = background;
}

void ScreenModel::ClearScreen() {
  state_.cells.fill(ScreenCell{' ', ConsoleAttribute()});
  state_.readingStartRow = 0;
  SetConsolePosition({1, 1});
}

void ScreenModel::ConsoleWrite(std::string_view text) {
  const std::uint8_t attribute = ConsoleAttribute();
  ScreenPosition& at = state_.console;
  for (char byte : text) {
    auto code = static_cast<std::uint8_t>(byte);
    if (code == 13) {
      at.column = 1;
    } else if (code == 10) {
      if (at.row < kScreenRows) ++at.row;
    } else {
      state_.At(at.row, at.column) = ScreenCell{code, attribute};
      // Filling column 80 wraps at once, so the console column never rests at 81; on row 25 the
      // text goes on from column 1 of that same row.
      if (++at.column > kScreenColumns) {
        at.column = 1;
        if (at.row < kScreenRows) ++at.row;
      }
    }
  }
  state_.visibleCursor = at;
}

void ScreenModel::ShowCursor(int startLine, int endLine) {
  state_.cursorShown = true;
  // A shown cursor marks where to read itself; a mark made before it is for an earlier screen.
  state_.readingStartRow = 0;
  state_.cursorStartLine = startLine;
  state_.cursorEndLine = endLine;
  state_.visibleCursor = state_.console;
}

void ScreenModel::SetVisibleCursor(ScreenPosition position) {
  state_.visibleCursor = Clamp(position, kScreenColumns + 1);
}

void ScreenModel::WriteCell(ScreenPosition position, std::uint8_t character,
                            std::uint8_t attribute) {
  ScreenPosition at = Clamp(position, kScreenColumns);
  state_.At(at.row, at.column) = ScreenCell{character, attribute};
}

}  // namespace wordview
