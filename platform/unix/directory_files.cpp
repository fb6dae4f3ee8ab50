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

PlatformError TooLarge(const std::string& path, std::size_t limit) {
  return PlatformError(kErrorOutOfMemory, path + " is larger than " + std::to_string(limit >> 20) +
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

// The file opened and examined; its size in `size`. An invalid descriptor when there is none.
UnixFd OpenAndExamine(const std::string& path, std::uintmax_t& size) {
  UnixFd fd = OpenRegularFile(path, O_RDONLY);
  if (!fd.valid()) {
    if (errno == ENOENT) return fd;  // a dangling link, or gone since the lookup
    throw UnixError(errno, "cannot open", path);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw UnixError(errno, "cannot examine", path);
  size = static_cast<std::uintmax_t>(status.st_size);
  return fd;
}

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

UnixFd OpenRegularFileWithin(const std::string& path, std::size_t limit) {
  std::uintmax_t size = 0;
  UnixFd fd = OpenAndExamine(path, size);
  if (fd.valid() && size > limit) throw TooLarge(path, limit);
  return fd;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit,
                                           FileLimit over) {
  std::uintmax_t size = 0;
  UnixFd fd = OpenAndExamine(path, size);
  if (!fd.valid()) return std::nullopt;
  const bool refuse = over == FileLimit::kRefuseLarger;
  if (refuse && size > limit) throw TooLarge(path, limit);
  std::string content;
  content.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)));
  char buffer[8192];
  for (;;) {
    const std::size_t room = std::min(sizeof buffer, limit - content.size() + (refuse ? 1 : 0));
    if (room == 0) return content;
    ssize_t got = ::read(fd.get(), buffer, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw UnixError(errno, "cannot read", path);
    }
    if (got == 0) return content;
    // A file that grows while it is read is held to the same bound.
    if (content.size() + static_cast<std::size_t>(got) > limit) throw TooLarge(path, limit);
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

bool ReadRegularFileInBlocks(const std::string& path, std::size_t limit, std::size_t block,
                             const std::function<void(std::string_view)>& take) {
  UnixFd fd = OpenRegularFile(path, O_RDONLY);
  if (!fd.valid()) {
    if (errno == ENOENT) return false;  // a dangling link, or gone since the lookup
    throw UnixError(errno, "cannot open", path);
  }
  std::string buffer(std::max<std::size_t>(block, 1), '\0');
  std::size_t left = limit;
  bool ended = false;
  while (!ended && left > 0) {
    // A block is handed on only when it is full, or when the file (or the limit) ends in it.
    const std::size_t wanted = std::min(buffer.size(), left);
    std::size_t filled = 0;
    while (filled < wanted) {
      ssize_t got = ::read(fd.get(), buffer.data() + filled, wanted - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw UnixError(errno, "cannot read", path);
      }
      if (got == 0) {
        ended = true;
        break;
      }
      filled += static_cast<std::size_t>(got);
    }
    left -= filled;
    if (filled > 0) take(std::string_view(buffer.data(), filled));
  }
  return true;
}

DirectoryFiles::DirectoryFiles(std::string directory) : directory_(std::move(directory)) {}

std::optional<std::string> DirectoryFiles::ReadWholeFile(const std::string& name) {
  std::optional<std::string> path = FindInDirectory(directory_, name);
  if (!path) return std::nullopt;
  return ReadRegularFile(*path, kMaxDataFileBytes, FileLimit::kRefuseLarger);
}

std::optional<std::string> DirectoryFiles::ReadFileStart(const std::string& name,
                                                         std::size_t limit) {
  std::optional<std::string> path = FindInDirectory(directory_, name);
  if (!path) return std::nullopt;
  return ReadRegularFile(*path, limit, FileLimit::kReadUpTo);
}

bool DirectoryFiles::ReadFileStartInBlocks(const std::string& name, std::size_t limit,
                                           std::size_t block,
                                           const std::function<void(std::string_view)>& take) {
  std::optional<std::string> path = FindInDirectory(directory_, name);
  return path && ReadRegularFileInBlocks(*path, limit, block, take);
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
