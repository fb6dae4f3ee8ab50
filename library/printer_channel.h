// How the texts of the printed listing reach the printer while a print job runs: the printer
// channel, which keeps its own count of the characters on the current printer line, makes
// every carriage return a line end (CR LF), ends a line by itself after its 80th printable
// character, starts a new line before a text that does not fit on a line already begun, and
// hands printer failures to the job's recovery as the program's error with their code. It
// collects what it is given and writes it to the printer in one piece at the points the job
// chooses (the test line, the end of a page unless the printer takes pages together, the end
// of the job) and whenever 64 KB have gathered, so that a listing costs a write per page (or
// per 64 KB to a file) rather than one per fragment.
#ifndef WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_
#define WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_

#include <string_view>

#include "platform/printer_stream.h"

namespace wordview {

struct Program;

// Printable characters (codes 32 and above) on a printed line.
inline constexpr int kPrinterLineWidth = printer_stream::kSheetColumns;

// ShowEntryText sends every printed text line as two blanks, the line field, a line end:
// PrintText with the blanks and the field, then PrintLineEnd.
//
// PrintText sends a text (or a number written as text): first a line end when the current
// line already holds printable characters and the text is longer than the room left; within
// it, CR LF for every carriage return and after every 80th printable character. Raises
// ProgramError with the printer's condition code when the printer does not take what has
// gathered.
void PrintText(Program& program, std::string_view text);
// PrintText of `lead` followed by `text`, as one text, without joining them first.
void PrintText(Program& program, std::string_view lead, std::string_view text);
// Ends the printed line: CR LF.
void PrintLineEnd(Program& program);
// Writes what has gathered to the printer. Raises ProgramError with the printer's condition
// code when the printer does not take it; what it did not take is dropped.
void FlushPrinterOutput(Program& program);
// Writes what has gathered, then waits until the printer has taken everything sent so far,
// looking at the keyboard (PollKey) whenever a key arrives meanwhile; returns early, with
// specialKey set, when that key is a special key. Raises ProgramError with the printer's
// condition code when the printer fails meanwhile.
void AwaitPrinterTaken(Program& program);
// Writes what has gathered and hands the finished job on (the printer's end of job), looking
// at the keyboard (PollKey) whenever a key arrives while the destination finishes it.
// Returns false, the job not ended, when that key is a special key. Raises ProgramError with
// the printer's condition code when the destination did not take the job.
bool EndPrintedJob(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_PRINTER_CHANNEL_H_
