// The printer channel: the output layer between the print job and the printer port. It makes
// every carriage return a line end (CR LF), ends a line by itself after its 80th printable
// character, starts a new line before a text that does not fit on a line already begun, and
// turns a printer failure into the program's error with its code.
#ifndef WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_
#define WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_

#include <string_view>

namespace wordview {

struct Program;

// Printable characters on a printed line.
inline constexpr int kPrinterLineWidth = 80;

// Sends a text (or a number written as text) to the printer. Before it, a line end when the
// current line already holds printable characters and the text is longer than the room left;
// within it, CR LF for every carriage return and after every 80th printable character.
// Raises ProgramError with the printer's condition code when the printer does not take it.
void PrintText(Program& program, std::string_view text);

// Ends the printed line: CR LF.
void PrintLineEnd(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_
