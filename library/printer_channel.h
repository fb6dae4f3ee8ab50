// How the text lines of an entry reach the printer while a print job runs: the printer
// channel of the printed listing, which keeps its own count of the characters on the current
// printer line and hands printer failures to the job's recovery.
#ifndef WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_
#define WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_

#include <string_view>

namespace wordview {

struct Program;

// ShowEntryText sends every printed text line as two blanks, the line field, a line end:
// PrintText with the blanks and the field, then PrintLineEnd.
void PrintText(Program& program, std::string_view text);
void PrintLineEnd(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_
