// A terminal emulator (libvterm) for the tests and fuzz targets of the terminal backend: it
// takes the bytes the painter sends and shows the cells, colours and cursor a person would
// see. The end-to-end harness runs its own, fed from a pseudo-terminal. No test framework is
// linked here, so that the fuzz targets can use it.
#ifndef WORDVIEW_TESTING_TERMINAL_EMULATOR_H_
#define WORDVIEW_TESTING_TERMINAL_EMULATOR_H_

#include <vterm.h>

#include <string>

#include "platform/platform.h"

namespace wordview {

class TerminalEmulator {
 public:
  TerminalEmulator(int rows, int columns);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Takes bytes as a terminal reads them from the program.
  void Take(const std::string& bytes);
  // The cell at `row`, `column` (1-based), its colours as RGB.
  VTermScreenCell Cell(int row, int column) const;
  // Where the cursor stands, 1-based.
  ScreenPosition Cursor() const;

  int bells = 0;
  bool cursorVisible = true;

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
};

}  // namespace wordview

#endif  // WORDVIEW_TESTING_TERMINAL_EMULATOR_H_
