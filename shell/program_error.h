// The unforeseen errors of the program. Each carries the program's own error code and the
// fixed step number of the place that raised it. The caller of StartUp turns one into the
// fatal-error report; the print job catches those raised while it is armed. The codes and
// their meanings are the table in platform/error_codes.h. Foreseen
// conditions (an invalid key, an empty range, ...) never throw.
#ifndef WORDVIEW_SHELL_PROGRAM_ERROR_H_
#define WORDVIEW_SHELL_PROGRAM_ERROR_H_

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/error_codes.h"
#include "shell/step_numbers.h"

namespace wordview {

// Besides its code and step, an error may name the file it concerns (as the program spells
// it) and carry the machine's own description of what failed. The screen shows neither; they
// are for the line on standard error after the run.
class ProgramError : public std::runtime_error {
 public:
  ProgramError(int code, Step step, std::string file = {}, std::string detail = {})
      : std::runtime_error("error " + std::to_string(code) + " at step " +
                           std::to_string(static_cast<int>(step))),
        code_(code),
        step_(step),
        file_(std::move(file)),
        detail_(std::move(detail)) {}
  int code() const { return code_; }
  Step step() const { return step_; }
  const std::string& file() const { return file_; }
  const std::string& detail() const { return detail_; }

 private:
  int code_;
  Step step_;
  std::string file_;
  std::string detail_;
};

}  // namespace wordview

#endif  // WORDVIEW_SHELL_PROGRAM_ERROR_H_
