// What the program has put on the screen, kept in memory: the 80 x 25 cells, the console
// position and colours, the visible cursor with its shape, and the border. The terminal is
// brought up to date from it at every flush, and redrawn whole from it after a resize.
#ifndef WORDVIEW_PLATFORM_TERMINAL_SCREEN_MODEL_H_
#define WORDVIEW_PLATFORM_TERMINAL_SCREEN_MODEL_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace wordview {

struct ScreenCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// The cursor as the terminal is to show it.
enum class CursorShape { kUnderline, kBlock };

// Everything the terminal has to show: the cells, the cursor and the border.
struct Frame {
  std::array<ScreenCell, kScreenRows * kScreenColumns> cells{};
  bool cursorShown = false;
  CursorShape cursorShape = CursorShape::kUnderline;
  ScreenPosition cursor;  // column 81 stands just past the end of a row
  int border = -1;        // -1 until the program sets one: the terminal's own background

  // REQUIRES: 1 <= row <= 25, 1 <= column <= 80.
  ScreenCell& At(int row, int column) { return cells[(row - 1) * kScreenColumns + column - 1]; }
  const ScreenCell& At(int row, int column) const {
    return cells[(row - 1) * kScreenColumns + column - 1];
  }
};

// The screen operations of the program on the in-memory frame. Positions are checked by the
// callers; they are only clamped here so that a stray value cannot write outside the cells.
class ScreenModel {
 public:
  void SetConsolePosition(ScreenPosition position);
  ScreenPosition ConsolePosition() const { return console_; }
  void SetConsoleColours(int foreground, int background);
  void SetBorderColour(int colour) { frame_.border = colour & 15; }
  void ClearScreen();
  void ConsoleWrite(std::string_view text);
  void ShowCursor(int startLine, int endLine);
  void HideCursor() { frame_.cursorShown = false; }
  ScreenPosition VisibleCursor() const { return frame_.cursor; }
  void SetVisibleCursor(ScreenPosition position);
  void WriteCell(ScreenPosition position, std::uint8_t character, std::uint8_t attribute);

  const Frame& frame() const { return frame_; }

 private:
  std::uint8_t ConsoleAttribute() const;

  Frame frame_;
  ScreenPosition console_;
  int foreground_ = 7;
  int background_ = 0;
};

// The cursor shape for the scan lines the program asks for: an underline for the thin
// shapes of the colour and monochrome displays, a block for a tall one.
CursorShape ShapeForScanLines(int startLine, int endLine);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_SCREEN_MODEL_H_
