// A terminal emulator (libvterm) for the tests and fuzz targets of the terminal backend and
// the end-to-end harness: it takes the bytes a program sends and shows the cells, colours,
// cursor, title and bell a person would see, and answers the program's queries where it is
// told to. No test framework is linked here, so that the fuzz targets can use it.
#ifndef WORDVIEW_TESTING_TERMINAL_EMULATOR_H_
#define WORDVIEW_TESTING_TERMINAL_EMULATOR_H_

#include <vterm.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wordview {

class TerminalEmulator {
 public:
  TerminalEmulator(int rows, int columns);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Where the emulator's answers to queries go (the program's input, as a terminal sends
  // them); without it they are dropped.
  void AnswerWith(std::function<void(std::string_view)> answer);
  // Lets the program switch to the alternate screen, as xterm does.
  void EnableAlternateScreen();
  void Resize(int rows, int columns);

  // Takes bytes as a terminal reads them from the program (UTF-8).
  void Take(std::string_view bytes);
  // The cell at `row`, `column` (1-based) as the emulator holds it, and with its colours
  // as RGB.
  VTermScreenCell RawCell(int row, int column) const;
  VTermScreenCell Cell(int row, int column) const;
  // A colour of a raw cell as RGB.
  VTermColor InRgb(VTermColor colour) const;
  // Where the cursor stands, 1-based.
  ScreenPosition Cursor() const;

  int bells = 0;
  bool cursorVisible = true;
  bool cursorBlinking = true;
  int cursorShape = 0;  // 1 block, 2 underline, 3 bar; 0 before any change
  std::string title;
  bool alternateShown = false;

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  std::function<void(std::string_view)> answer_;
};

}  // namespace wordview

#endif  // WORDVIEW_TESTING_TERMINAL_EMULATOR_H_
