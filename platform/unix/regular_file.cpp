#include "platform/unix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/unix/unix_error.h"

namespace wordview {
namespace {

// What stands where a file belongs, in words for the report's explanation.
const char* KindOfNode(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

PlatformError NotAFile(const std::string& path, mode_t mode) {
  return PlatformError(kErrorNotAFile, path + " is " + KindOfNode(mode) + ", not a file");
}

}  // namespace

UnixFd OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  UnixFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
  if (!fd.valid()) {
    // A directory opened for writing fails before it can be examined.
    if (errno == EISDIR) throw NotAFile(path, S_IFDIR);
    return fd;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw UnixError(errno, "cannot examine", path);
  if (!S_ISREG(status.st_mode)) throw NotAFile(path, status.st_mode);
  int fileFlags = ::fcntl(fd.get(), F_GETFL);
  if (fileFlags >= 0) ::fcntl(fd.get(), F_SETFL, fileFlags & ~O_NONBLOCK);
  return fd;
}

UnixFd OpenOrCreateRegularFile(const std::string& path, int flags, mode_t mode) {
  UnixFd fd = OpenRegularFile(path, flags);
  if (fd.valid() || errno != ENOENT) return fd;
  fd = OpenRegularFile(path, flags | O_CREAT | O_EXCL, mode);
  // Something stands under the name after all: a file made meanwhile, which is opened, or a
  // link to nothing, which fails again with ENOENT.
  if (!fd.valid() && errno == EEXIST) return OpenRegularFile(path, flags);
  return fd;
}

}  // namespace wordview
