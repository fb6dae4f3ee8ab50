#include "tools/package_files.h"

#include "platform/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/platform.h"
#include "platform/unix/regular_file.h"
#include "platform/unix/unix_fd.h"

namespace wordview::tools {

std::optional<std::filesystem::path> FindPackageFile(const std::filesystem::path& directory,
                                                     const std::string& name) {
  std::error_code error;
  std::filesystem::path exact = directory / name;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  std::optional<std::filesystem::path> found;
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    std::string candidate = item.path().filename().string();
    if (!SameIgnoringAsciiCase(candidate, name) || !item.is_regular_file(error)) continue;
    // Of several spellings the first in name order wins, so that the choice does not depend
    // on the order the directory lists them in.
    if (!found || candidate < found->filename().string()) found = item.path();
  }
  return found;
}

namespace {

// Reads what is left of an open file into `bytes`, room made at once for the size it has;
// false, with errno set, when a read fails, and false with `tooLarge` set when it holds more
// than `limit` bytes.
bool ReadAll(int fd, std::size_t limit, std::string& bytes, bool& tooLarge) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && status.st_size > 0) {
    auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > limit) {
      tooLarge = true;
      return false;
    }
    bytes.reserve(static_cast<std::size_t>(size));
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // A file that grows while it is read is held to the same bound.
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      tooLarge = true;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  UnixFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  std::string bytes;
  bool tooLarge = false;
  if (!ReadAll(fd.get(), std::numeric_limits<std::size_t>::max(), bytes, tooLarge)) {
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return close(fd) == 0;
}

std::optional<std::string> ReadBoundedFile(const char* program, const std::filesystem::path& path,
                                           std::size_t limit, std::string& failure) {
  UnixFd fd;
  try {
    fd = OpenRegularFile(path.string(), O_RDONLY);
  } catch (const PlatformError& error) {
    failure = std::string(program) + ": cannot read " + error.what();
    return std::nullopt;
  }
  if (!fd.valid()) {
    failure = FileFailure(program, "read", path, errno);
    return std::nullopt;
  }
  std::string bytes;
  bool tooLarge = false;
  if (ReadAll(fd.get(), limit, bytes, tooLarge)) return bytes;
  failure = tooLarge ? std::string(program) + ": " + path.string() + " holds more than " +
                           std::to_string(limit >> 20) + " MiB, more than any collection takes"
                     : FileFailure(program, "read", path, errno);
  return std::nullopt;
}

std::string FileFailure(const char* program, const std::string& what,
                        const std::filesystem::path& path, int error) {
  return std::string(program) + ": cannot " + what + " " + path.string() + ": " +
         std::strerror(error);
}

}  // namespace wordview::tools
