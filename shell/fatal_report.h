// The one-line report on a cleared screen that ends the run after an unforeseen error, and the
// orderly end of the program that the report and the quit item share.
#ifndef WORDVIEW_SHELL_FATAL_REPORT_H_
#define WORDVIEW_SHELL_FATAL_REPORT_H_

#include <optional>

#include "shell/program_error.h"

namespace wordview {

struct Program;

// The failure the fatal report showed, kept so that the line on standard error after the run
// can say in words what it was.
struct FatalState {
  std::optional<ProgramError> reported;
};

// Clears the screen, writes fatalPrefix, the code, "LINE ", the step number and fatalSuffix as
// one console line, and pauses 10000 counts (not scaled). Then ProgramEnd.
void FatalReport(Program& program, const ProgramError& error);

// Closes the open data files. The screen keeps what it shows; the hand-off block is left alone.
void ProgramEnd(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_FATAL_REPORT_H_
