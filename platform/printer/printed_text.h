// A printer stream read as the text a person reads on the printed sheets: each printed line a
// line of UTF-8 text (its codes through the package's code page), the blank lines that feed
// the paper to the next sheet replaced by one form feed, and the printer's control codes
// dropped, so that emphasised and double-width text shows plain. The text: destination and
// wordview-print --text write it.
#ifndef WORDVIEW_PLATFORM_PRINTER_PRINTED_TEXT_H_
#define WORDVIEW_PLATFORM_PRINTER_PRINTED_TEXT_H_

#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/printer_stream.h"

namespace wordview {

// Turns one job's stream into text piece by piece, holding no more than a printed line and
// a count of blank lines. The sheet is laid out as on the printer: 66 lines, 80 columns, CR
// back to the first column, LF down a line, FF to the next sheet, and a character that would
// pass the 80th column on a line of its own.
class PrintedText {
 public:
  explicit PrintedText(const CodePage& codePage) : codePage_(codePage) {}

  // The text of `stream`'s bytes so far that is complete (whole lines).
  std::string Feed(std::string_view stream);
  // The rest of the job's text: its last line, and the form feed that ejects its last sheet.
  // The next Feed starts a new job at the top of a sheet.
  std::string Finish();

 private:
  void Print(char byte, std::string& out);
  void EndLine(std::string& out);
  void NextSheet(std::string& out);

  CodePage codePage_;
  printer_stream::Reader reader_;
  std::string line_;       // the printed line so far, one byte per column
  int column_ = 0;         // where the next character goes on it
  int sheetLine_ = 0;      // the line of the sheet it is on, from 0
  int blankLines_ = 0;     // blank lines passed over since the last written one on this sheet
  bool anything_ = false;  // the job has put something on paper
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PRINTED_TEXT_H_
