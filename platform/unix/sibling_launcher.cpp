#include "platform/unix/sibling_launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/unix/directory_files.h"
#include "platform/unix/unix_fd.h"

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

// The first bytes of a file, as many as the system looks at to decide how to start it;
// nothing when it cannot be read.
std::optional<std::string> FileHead(const std::string& path) {
  UnixFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return std::nullopt;
  std::string head(256, '\0');
  ssize_t got = ::read(fd.get(), head.data(), head.size());
  if (got < 0) return std::nullopt;
  head.resize(static_cast<std::size_t>(got));
  return head;
}

// The first bytes of every compiled program.
constexpr char kElfMagic[] =
    "\x7f"
    "ELF";

// The interpreter a "#!" line names, empty when it names none.
std::string ScriptInterpreter(const std::string& head) {
  std::size_t start = head.find_first_not_of(" \t", 2);
  if (start == std::string::npos) return {};
  std::size_t end = head.find_first_of(" \t\n", start);
  return head.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Whether exec would start the file: a compiled program (ELF), or a script whose interpreter
// is there to run it. Which machines an ELF program runs on (a 32-bit one may run on a 64-bit
// system) and a file that cannot be read are left to exec to judge.
bool IsStartable(const std::string& path) {
  std::optional<std::string> head = FileHead(path);
  if (!head) return true;
  if (head->rfind(kElfMagic, 0) == 0) return true;
  if (head->rfind("#!", 0) == 0) {
    std::string interpreter = ScriptInterpreter(*head);
    return !interpreter.empty() && IsExecutableFile(interpreter);
  }
  return false;  // neither a program nor a script: exec refuses it
}

}  // namespace

SiblingLauncher::SiblingLauncher(std::string program) : program_(std::move(program)) {}

bool SiblingLauncher::LocateSibling() {
  located_.clear();
  std::optional<std::string> path = Resolve(program_);
  if (!path || !IsExecutableFile(*path) || !IsStartable(*path)) return false;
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
