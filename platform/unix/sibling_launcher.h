// Runs the sibling program in place of wordview with exec, so that it takes over the process
// and the terminal as the package expects.
//
// Whether the sibling can start is judged before the run ends, while the fatal report can
// still be shown: the exec itself comes after the terminal has been given back, when a
// failure could only be a line on standard error. So the launcher checks what exec would
// check: a regular file with execute permission that is a compiled program (ELF) or a script
// whose "#!" line names an executable interpreter.
#ifndef WORDVIEW_PLATFORM_UNIX_SIBLING_LAUNCHER_H_
#define WORDVIEW_PLATFORM_UNIX_SIBLING_LAUNCHER_H_

#include <string>

#include "platform/platform.h"

namespace wordview {

class SiblingLauncher : public ProgramLauncher {
 public:
  // `program` is a path; a bare name is looked up in the current directory (exactly, then
  // without regard to letter case), never on PATH.
  explicit SiblingLauncher(std::string program);
  bool LocateSibling() override;
  std::string RunSibling() override;

 private:
  std::string program_;
  std::string located_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_SIBLING_LAUNCHER_H_
