#include "platform/unix/directory_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_names.h"
#include "platform/unix/regular_file.h"
#include "platform/unix/unix_error.h"
#include "platform/unix/unix_fd.h"

namespace wordview {
namespace {

PlatformError TooLarge(const std::string& path) {
  return PlatformError(kErrorOutOfMemory, path + " is larger than " +
                                              std::to_string(kMaxDataFileBytes >> 20) +
                                              " MiB, more than any data file of a package");
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// A text file opened for record reads; its descriptor closes with it.
class UnixRecordFile : public RecordFile {
 public:
  UnixRecordFile(UnixFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}

  std::string ReadRecord(long number, int length) override {
    std::string record(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (number < 1 || record.empty()) return record;
    if (number - 1 > std::numeric_limits<off_t>::max() / length) return record;
    off_t offset = static_cast<off_t>(number - 1) * length;
    std::size_t filled = 0;
    while (filled < record.size()) {
      ssize_t got = ::pread(fd_.get(), record.data() + filled, record.size() - filled,
                            offset + static_cast<off_t>(filled));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw UnixError(errno, "cannot read", path_);
      }
      if (got == 0) break;  // past the end: the rest stays zero bytes
      filled += static_cast<std::size_t>(got);
    }
    return record;
  }

 private:
  UnixFd fd_;
  std::string path_;
};

}  // namespace

std::optional<std::string> FindInDirectory(const std::string& directory, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::string exact = Join(directory, name);
  struct stat status {};
  if (::lstat(exact.c_str(), &status) == 0) return exact;

  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* entry = ::readdir(dir)) {
    std::string entryName = entry->d_name;
    if (SameIgnoringAsciiCase(entryName, name)) matches.push_back(std::move(entryName));
  }
  ::closedir(dir);
  if (matches.empty()) return std::nullopt;
  return Join(directory, *std::min_element(matches.begin(), matches.end()));
}

DirectoryFiles::DirectoryFiles(std::string directory) : directory_(std::move(directory)) {}

std::optional<std::string> DirectoryFiles::ReadWholeFile(const std::string& name) {
  std::optional<std::string> path = FindInDirectory(directory_, name);
  if (!path) return std::nullopt;
  UnixFd fd = OpenRegularFile(*path, O_RDONLY);
  if (!fd.valid()) {
    if (errno == ENOENT) return std::nullopt;  // a dangling link, or gone since the lookup
    throw UnixError(errno, "cannot open", *path);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw UnixError(errno, "cannot examine", *path);
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxDataFileBytes) throw TooLarge(*path);
  std::string content;
  content.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[8192];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw UnixError(errno, "cannot read", *path);
    }
    if (got == 0) return content;
    // A file that grows while it is read is held to the same bound.
    if (content.size() + static_cast<std::size_t>(got) > kMaxDataFileBytes) throw TooLarge(*path);
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

std::unique_ptr<RecordFile> DirectoryFiles::OpenRecordFile(const std::string& name) {
  std::optional<std::string> found = FindInDirectory(directory_, name);
  // A missing text file is created empty under the name as the program spells it.
  std::string path = found ? *found : Join(directory_, name);
  UnixFd fd = OpenOrCreateRegularFile(path, O_RDONLY, 0666);
  if (!fd.valid()) throw UnixError(errno, "cannot open", path);
  return std::make_unique<UnixRecordFile>(std::move(fd), std::move(path));
}

}  // namespace wordview
