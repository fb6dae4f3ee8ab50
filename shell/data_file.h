// Reading one of the package's sequential data files (RODARIZA.DAT, INIT.DAT, a word file)
// whole, with the program's errors at the caller's step: 53 when the file does not exist, the
// platform's own code when it exists but cannot be read.
#ifndef WORDVIEW_SHELL_DATA_FILE_H_
#define WORDVIEW_SHELL_DATA_FILE_H_

#include <string>

#include "shell/step_numbers.h"

namespace wordview {

struct Program;

// The bytes of the file `name` in the current directory. Raises ProgramError at `step`.
std::string ReadDataFile(Program& program, const std::string& name, Step step);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_DATA_FILE_H_
