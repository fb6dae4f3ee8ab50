#include "platform/unix/replaced_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unix/unix_fd.h"

namespace wordview {

namespace {

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The permission bits the new file gets: those of the plain file it replaces, else what a
// new file of the user's gets.
mode_t ModeFor(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes all of `bytes`, or returns the errno.
int WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

// Writes `bytes` into a new temporary file beside `path`, synced and closed, and gives back its
// name in `temporary` (empty when none could be made).
int WriteTemporary(const std::string& path, const std::string& bytes, std::string& temporary) {
  std::size_t slash = path.rfind('/');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string name = path.substr(0, base) + "." + path.substr(base) + ".new-XXXXXX";
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  temporary = name;
  int error = ::fchmod(fd, ModeFor(path)) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

ReplaceFailure ReplaceFiles(const std::string& directory, const std::vector<NewFile>& files) {
  // A directory where a file goes would stop the renames part of the way, and a device, a
  // FIFO or a socket there (/dev/null, say) would be replaced by a file instead of written
  // to: both are found first, and nothing is written.
  for (const NewFile& file : files) {
    std::string path = Join(directory, file.name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode)) return {EISDIR, path};
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) return {EPERM, path};
  }
  std::vector<std::string> temporaries;
  ReplaceFailure failure;
  for (const NewFile& file : files) {
    std::string path = Join(directory, file.name);
    std::string temporary;
    int error = WriteTemporary(path, file.bytes, temporary);
    if (!temporary.empty()) temporaries.push_back(temporary);
    if (error != 0) {
      failure = {error, path};
      break;
    }
  }
  for (std::size_t i = 0; failure.error == 0 && i < files.size(); ++i) {
    std::string path = Join(directory, files[i].name);
    if (::rename(temporaries[i].c_str(), path.c_str()) != 0) {
      failure = {errno, path};
    } else {
      temporaries[i].clear();
    }
  }
  for (const std::string& temporary : temporaries) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }
  if (failure.error == 0) {
    // The renames themselves reach the disk with the directory.
    UnixFd folder(
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
  }
  return failure;
}

}  // namespace wordview
