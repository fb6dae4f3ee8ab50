// The printed listing of collection D: the dialogue, the test line, the banner, 66-line pages
// with headers and page numbers, and the job's own recovery from printer errors.
#ifndef WORDVIEW_LIBRARY_PRINTING_H_
#define WORDVIEW_LIBRARY_PRINTING_H_

#include "platform/printer_stream.h"

namespace wordview {

struct Program;

// The page layout of the printed listing.
inline constexpr int kPageLength = printer_stream::kSheetLines;  // lines on a sheet
inline constexpr int kPageBreakLimit = 56;  // an entry starts a new page when outputLine + its
                                            // line count + 1 would exceed this
inline constexpr int kHeaderLines = 4;      // outputLine after a page header
inline constexpr int kWordBlockLines = 2;   // the empty line and the word line of an entry
// The longest message 30 whose page header stays on one printed line for page numbers up to
// 99 (the package checker measures message 30 by it).
inline constexpr int kPageHeaderTextRoom = 56;

// Where the printing screen shows its notice (messages 4, 5, 6 on rows 16, 17, 18, from column
// 10) and the prompt of a printer error; the package checker measures the messages there.
inline constexpr int kDialogueFirstRow = 16;
inline constexpr int kDialogueColumn = 10;
inline constexpr int kErrorPromptRow = 20;
inline constexpr int kErrorPromptColumn = 16;

// The whole listing of the loaded collection, with its dialogue and recovery. Returns with
// printingActive 0, the job disarmed and the printer's job ended, and specialKey as the user
// left it.
void PrintList(Program& program);
// Sends a page header; outputLine = 4 and pageNumber + 1 afterwards.
void PrintPageHeader(Program& program);
// Adds 2 to outputLine and sends the word block of currentEntry.
void PrintWordLine(Program& program);
// Handles an error raised while the job is armed. Returns true when the job is to retry from
// its test line, false when it is to be left.
bool PrinterErrorHandler(Program& program, int code);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_PRINTING_H_
