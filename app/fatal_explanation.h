// The line on standard error that follows the fatal report once the terminal is given back:
// what went wrong in words, which file (with the directory searched) and what to do. The
// report on the screen stays the package's own line of numbers; this line is the program's.
#ifndef WORDVIEW_APP_FATAL_EXPLANATION_H_
#define WORDVIEW_APP_FATAL_EXPLANATION_H_

#include <string>

#include "shell/program_error.h"

namespace wordview {

// Where the run looked for what it needs.
struct RunPlaces {
  std::string directory;  // the package's directory, as an absolute path
  std::string sibling;    // the sibling program as the command line or environment named it
};

// One line, without its line end, beginning "wordview: ".
std::string FatalExplanation(const ProgramError& error, const RunPlaces& places);

}  // namespace wordview

#endif  // WORDVIEW_APP_FATAL_EXPLANATION_H_
