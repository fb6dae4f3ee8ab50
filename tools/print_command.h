// wordview-print: turns a printer stream (what wordview's print job sends, as a file:
// destination captures it) into a PDF of the printed sheets.
//
//   wordview-print --pdf OUT.pdf [--title TEXT] [--code-page N] [STREAM]
//
// The printed codes are drawn in code page N (437 unless another is named), as wordview
// draws them on the screen. The stream is read from STREAM, or from standard input when it is
// missing or "-". Exit codes: 0 written, 1 the stream cannot be read or the PDF written, 2 usage
// errors, 3 the disk is full, 4 the PDF cannot be created where asked; with --cups, 5 the job
// refused, 6 no such queue, 7 the queue stopped or not accepting jobs, 8 stopped by SIGTERM
// (the job cancelled at the queue) and 9 stopped but the job could not be cancelled.
#ifndef WORDVIEW_TOOLS_PRINT_COMMAND_H_
#define WORDVIEW_TOOLS_PRINT_COMMAND_H_

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace wordview::tools {

int RunPrintCommand(const std::vector<std::string>& args, std::istream& input, std::ostream& out,
                    std::ostream& err);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PRINT_COMMAND_H_
