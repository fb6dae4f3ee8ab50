// The console rules of the PC text screen, kept in memory: the 80 x 25 cells, the console
// position and colours that console writes and clearing use, the visible cursor with its scan
// lines, and the border. The terminal backend paints the terminal from this model; the
// in-memory machine wraps it with its checks and counters, so the tests run the very rules
// the terminal does.
#ifndef WORDVIEW_PLATFORM_SCREEN_MODEL_H_
#define WORDVIEW_PLATFORM_SCREEN_MODEL_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wordview {

// One cell: a code page 437 character code and its attribute byte.
struct ScreenCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// What the screen shows at one moment, with the console and cursor state behind it.
struct ScreenSnapshot {
  std::array<ScreenCell, kScreenRows * kScreenColumns> cells{};
  ScreenPosition console;
  ScreenPosition visibleCursor;  // column 81 stands just past the end of a row
  int consoleForeground = 7;
  int consoleBackground = 0;
  int border = -1;  // -1 until the program sets one: the display's own background
  bool cursorShown = false;
  // The row from which a reader of the screen should begin while the cursor is hidden (the
  // row below a viewer page's title, the top of a note), 0 when the program named none; see
  // TextScreen::MarkReadingStart. ClearScreen and ShowCursor set it back to 0.
  int readingStartRow = 0;
  int cursorStartLine = 6;
  int cursorEndLine = 7;

  // REQUIRES: 1 <= row <= 25, 1 <= column <= 80.
  ScreenCell& At(int row, int column) { return cells[(row - 1) * kScreenColumns + column - 1]; }
  const ScreenCell& At(int row, int column) const {
    return cells[(row - 1) * kScreenColumns + column - 1];
  }
  // The glyphs of a row (or of `length` cells from `column`) as UTF-8.
  std::string RowText(int row, int column = 1, int length = kScreenColumns) const;
  // The raw character codes of a row segment.
  std::string RowBytes(int row, int column = 1, int length = kScreenColumns) const;
};

// The operations of TextScreen on the snapshot, with the meanings TextScreen gives them.
// Callers check positions (the program raises error 5 first); a position outside the screen
// is only clamped here, so that a stray value can never write outside the cells.
class ScreenModel {
 public:
  void SetConsolePosition(ScreenPosition position);
  ScreenPosition ConsolePosition() const { return state_.console; }
  void SetConsoleColours(int foreground, int background);
  void SetBorderColour(int colour) { state_.border = colour & 15; }
  void ClearScreen();
  void ConsoleWrite(std::string_view text);
  void ShowCursor(int startLine, int endLine);
  void HideCursor() { state_.cursorShown = false; }
  ScreenPosition VisibleCursor() const { return state_.visibleCursor; }
  void SetVisibleCursor(ScreenPosition position);
  void WriteCell(ScreenPosition position, std::uint8_t character, std::uint8_t attribute);
  void MarkReadingStart(int row) { state_.readingStartRow = row; }

  const ScreenSnapshot& state() const { return state_; }

 private:
  std::uint8_t ConsoleAttribute() const;

  ScreenSnapshot state_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_SCREEN_MODEL_H_
