/*
 * Carries out console writes, clears and cursor calls on a frame in memory. Two positions are
 * kept: the console position, where the next text goes, and the frame's cursor, which follows it
 * after a write, a clear or a position change but can also be moved alone.
 */
#include "platform/terminal/screen_model.h"

#include <algorithm>

namespace wordview {

namespace {

ScreenPosition Clamp(ScreenPosition position, int lastColumn) {
  return {std::clamp(position.row, 1, kScreenRows), std::clamp(position.column, 1, lastColumn)};
}

}  // namespace

CursorShape ShapeForScanLines(int startLine, int endLine) {
  return endLine - startLine >= 3 ? CursorShape::kBlock : CursorShape::kUnderline;
}

std::uint8_t ScreenModel::ConsoleAttribute() const {
  // Foreground 14 on background 1 gives 0x1E; the background keeps three bits, so bit 7 stays
  // clear.
  return static_cast<std::uint8_t>((foreground_ & 15) | ((background_ & 7) << 4));
}

void ScreenModel::SetConsolePosition(ScreenPosition position) {
  console_ = Clamp(position, kScreenColumns);
  frame_.cursor = console_;
}

void ScreenModel::SetConsoleColours(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void ScreenModel::ClearScreen() {
  frame_.cells.fill(ScreenCell{' ', ConsoleAttribute()});
  SetConsolePosition({1, 1});
}

void ScreenModel::ConsoleWrite(std::string_view text) {
  std::uint8_t attribute = ConsoleAttribute();
  for (char byte : text) {
    auto code = static_cast<std::uint8_t>(byte);
    if (code == 13) {
      console_.column = 1;
    } else if (code == 10) {
      if (console_.row < kScreenRows) ++console_.row;
    } else {
      frame_.At(console_.row, console_.column) = ScreenCell{code, attribute};
      // Wrapping comes as soon as column 80 is filled, so a full row followed by CR LF moves down
      // twice. On row 25 it returns to column 1 of the same row.
      if (++console_.column > kScreenColumns) {
        console_.column = 1;
        if (console_.row < kScreenRows) ++console_.row;
      }
    }
  }
  frame_.cursor = console_;
}

void ScreenModel::ShowCursor(int startLine, int endLine) {
  frame_.cursorShown = true;
  frame_.cursorShape = ShapeForScanLines(startLine, endLine);
  frame_.cursor = console_;
}

void ScreenModel::SetVisibleCursor(ScreenPosition position) {
  // Column 81 is accepted here, unlike for the console position, which is used to address a cell.
  frame_.cursor = Clamp(position, kScreenColumns + 1);
}

void ScreenModel::WriteCell(ScreenPosition position, std::uint8_t character,
                            std::uint8_t attribute) {
  ScreenPosition at = Clamp(position, kScreenColumns);
  frame_.At(at.row, at.column) = ScreenCell{character, attribute};
}

}  // namespace wordview
