#include "tools/package_files.h"

#include "library/collection_format.h"
#include "library/text_file.h"
#include "platform/unix/directory_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/platform.h"
#include "platform/unix/regular_file.h"
#include "platform/unix/unix_fd.h"

namespace wordview::tools {

namespace {

// Runs a read of the Unix machine's file layer, turning its refusal into the result's.
template <class Read>
ToolRead Refusable(Read read) {
  ToolRead result;
  try {
    result.bytes = read();
  } catch (const PlatformError& error) {
    result.refusalCode = error.code();
    result.refusal = error.what();
  }
  return result;
}

}  // namespace

ToolRead ReadPackageFile(const std::filesystem::path& directory, const std::string& name) {
  return Refusable([&] { return DirectoryFiles(directory.string()).ReadWholeFile(name); });
}

ToolRead ReadPackageTextFile(const std::filesystem::path& directory, const std::string& name) {
  return Refusable([&] {
    return DirectoryFiles(directory.string())
        .ReadFileStart(name, TextRecordOffset(kMaxRecordNumber + 1));
  });
}

ToolRead ScanPackageTextFile(const std::filesystem::path& directory, const std::string& name,
                             std::size_t records,
                             const std::function<void(std::string_view block)>& take) {
  return Refusable([&] {
    DirectoryFiles(directory.string())
        .ReadFileStartInBlocks(name, TextRecordOffset(kMaxRecordNumber + 1),
                               records * kTextRecordLength, take);
    return std::optional<std::string>();
  });
}

ToolRead ReadToolInput(const std::filesystem::path& path, std::size_t limit) {
  return Refusable([&] { return ReadRegularFile(path.string(), limit, FileLimit::kRefuseLarger); });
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

std::string ReadFailure(const char* program, const std::filesystem::path& path,
                        const ToolRead& read) {
  if (read.refusalCode == 0) return FileFailure(program, "read", path, ENOENT);
  return std::string(program) + ": " + read.refusal;
}

std::string FileFailure(const char* program, const std::string& what,
                        const std::filesystem::path& path, int error) {
  return std::string(program) + ": cannot " + what + " " + path.string() + ": " +
         std::strerror(error);
}

}  // namespace wordview::tools
