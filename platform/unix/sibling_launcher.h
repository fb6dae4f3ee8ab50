// Runs the sibling program in place of wordview with exec, so that it takes over the process
// and the terminal as the package expects.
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
