#include "platform/unix/sibling_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/unix/directory_files.h"

namespace wordview {
namespace {

// The path of the program: a bare name is looked for in the current directory only.
std::optional<std::string> Resolve(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  return FindInDirectory(".", program);
}

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

SiblingLauncher::SiblingLauncher(std::string program) : program_(std::move(program)) {}

bool SiblingLauncher::LocateSibling() {
  located_.clear();
  std::optional<std::string> path = Resolve(program_);
  if (!path || !IsExecutableFile(*path)) return false;
  located_ = *path;
  return true;
}

std::string SiblingLauncher::RunSibling() {
  if (located_.empty() && !LocateSibling()) {
    return program_ + " is not an executable file in the current directory";
  }
  std::string name = located_.substr(located_.rfind('/') + 1);
  char* const argv[] = {name.data(), nullptr};
  ::execv(located_.c_str(), argv);
  return std::strerror(errno);
}

}  // namespace wordview
