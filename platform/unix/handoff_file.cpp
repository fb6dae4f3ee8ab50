#include "platform/unix/handoff_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "platform/unix/file_lock.h"
#include "platform/unix/regular_file.h"
#include "platform/unix/unix_error.h"
#include "platform/unix/unix_fd.h"

namespace wordview {
namespace {

// How long a session waits for another to finish with the block (each holds it for one
// byte's read or write) before the block counts as unusable.
constexpr long long kBlockLockMs = 10000;

// Holds the block while it is read or written, so that sessions sharing it never see a
// block half filled in. A file system without locks goes on without.
void LockBlock(int fd, FileLockKind kind, const std::string& path) {
  if (LockWholeFile(fd, kind, kBlockLockMs) == ETIMEDOUT) {
    throw PlatformError(kErrorDiskFailure, "cannot lock " + path + ": another program holds it");
  }
}

void CheckOffset(int offset) {
  if (offset < 0 || offset >= kHandOffBlockSize) throw std::out_of_range("hand-off offset");
}

// Writes all of `bytes` at `offset`, or raises PlatformError.
void WriteAt(int fd, const char* bytes, std::size_t count, off_t offset, const std::string& path) {
  while (count > 0) {
    ssize_t written = ::pwrite(fd, bytes, count, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw UnixError(errno, "cannot write", path);
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
    offset += written;
  }
}

}  // namespace

HandOffFile::HandOffFile(std::string path) : path_(std::move(path)) {}

std::uint8_t HandOffFile::ReadByte(int offset) {
  CheckOffset(offset);
  const std::string stored = ReadStored();
  // A missing or short file reads as zeros.
  return offset < static_cast<int>(stored.size()) ? static_cast<std::uint8_t>(stored[offset]) : 0;
}

std::string HandOffFile::ReadStored() {
  UnixFd fd = OpenRegularFile(path_, O_RDONLY);
  if (!fd.valid()) {
    if (errno == ENOENT) return {};  // no program of the package has written the block yet
    throw UnixError(errno, "cannot open", path_);
  }
  LockBlock(fd.get(), FileLockKind::kShared, path_);
  char block[kHandOffBlockSize];
  std::size_t filled = 0;
  while (filled < sizeof block) {
    ssize_t got =
        ::pread(fd.get(), block + filled, sizeof block - filled, static_cast<off_t>(filled));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw UnixError(errno, "cannot read", path_);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return std::string(block, filled);
}

void HandOffFile::WriteByte(int offset, std::uint8_t value) {
  CheckOffset(offset);
  // Never O_TRUNC: the bytes of the other programs stay exactly as they are.
  UnixFd fd = OpenOrCreateRegularFile(path_, O_RDWR, 0666);
  if (!fd.valid()) throw UnixError(errno, "cannot open", path_);
  LockBlock(fd.get(), FileLockKind::kExclusive, path_);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw UnixError(errno, "cannot examine", path_);
  if (status.st_size < kHandOffBlockSize) {
    // A missing or short block reads as zeros; the file is filled to that form first, from
    // its current end only, so that it holds 16 bytes and no byte already there changes.
    const char zeros[kHandOffBlockSize] = {};
    auto size = static_cast<std::size_t>(status.st_size);
    WriteAt(fd.get(), zeros, kHandOffBlockSize - size, static_cast<off_t>(size), path_);
  }
  const char byte = static_cast<char>(value);
  WriteAt(fd.get(), &byte, 1, offset, path_);
}

}  // namespace wordview
