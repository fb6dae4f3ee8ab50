#include "platform/unix/directory_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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
    if (sweep_ && FromBlock(offset, record)) return record;
    ReadAt(offset, record.data(), record.size());
    return record;
  }

  void SetSweep(bool on) override {
    sweep_ = on;
    block_.clear();
    block_.shrink_to_fit();
    blockReachesEnd_ = false;
  }

 private:
  // What a sweep reads at a time: some 250 records of a text file.
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  // Reads up to `size` bytes at `offset` into `into`; returns how many there were before the
  // end of the file (the rest is left as it is).
  std::size_t ReadAt(off_t offset, char* into, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
      ssize_t got =
          ::pread(fd_.get(), into + filled, size - filled, offset + static_cast<off_t>(filled));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw UnixError(errno, "cannot read", path_);
      }
      if (got == 0) break;  // past the end
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  }

  // Whether the record at `offset` lies in the block read ahead: within its bytes, or past
  // them when the block reached the end of the file (zero bytes there, as a read finds).
  bool InBlock(off_t offset, std::size_t size) const {
    if (offset < blockStart_) return false;
    auto from = static_cast<std::uint64_t>(offset - blockStart_);
    return blockReachesEnd_ || from + size <= block_.size();
  }

  // Fills `record` from the block read ahead, reading the block that begins with it when it
  // lies outside. False when the block cannot be read: the record is then read on its own,
  // so that a failure is the one that read meets.
  bool FromBlock(off_t offset, std::string& record) {
    if (!InBlock(offset, record.size())) {
      block_.resize(std::max(kBlockBytes, record.size()));
      blockStart_ = offset;
      try {
        std::size_t filled = ReadAt(offset, block_.data(), block_.size());
        blockReachesEnd_ = filled < block_.size();
        block_.resize(filled);
      } catch (const PlatformError&) {
        block_.clear();
        blockReachesEnd_ = false;
        return false;
      }
    }
    auto from = static_cast<std::size_t>(offset - blockStart_);
    if (from < block_.size()) {
      std::size_t take = std::min(record.size(), block_.size() - from);
      std::memcpy(record.data(), block_.data() + from, take);
    }
    return true;
  }

  UnixFd fd_;
  std::string path_;
  bool sweep_ = false;
  std::string block_;  // the file's bytes from blockStart_, read ahead in a sweep
  off_t blockStart_ = 0;
  bool blockReachesEnd_ = false;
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
