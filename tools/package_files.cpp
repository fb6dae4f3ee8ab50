/*
 * Gives the tools their file reads and writes on top of the Unix file layer, with a refusal
 * returned as a value instead of thrown. Reads pass through Refusable, which fills a ToolRead with
 * either the bytes or the code and words of a PlatformError. ReadFailure later turns a result
 * without bytes into the line to print, while ReplaceOutput reports through its own
 * ReplaceFailure.
 */
#include "tools/package_files.h"

#include "library/collection_format.h"
#include "library/text_file.h"
#include "platform/unix/directory_files.h"

#include <sys/stat.h>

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
  // Only a PlatformError becomes a refusal, with `bytes` left unset; any other exception passes on
  // to the caller.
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
    // The offset of the record after the highest nameable one is where that last record ends, so
    // it serves as the byte limit.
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
    // The bytes have gone to `take`, so a finished scan has neither bytes nor a refusal: test
    // refusalCode here, not `bytes`.
    return std::optional<std::string>();
  });
}

ToolRead ReadToolInput(const std::filesystem::path& path, std::size_t limit) {
  return Refusable([&] { return ReadRegularFile(path.string(), limit, FileLimit::kRefuseLarger); });
}

UnixFd OpenToolInput(const std::filesystem::path& path, std::size_t limit, ToolRead& refused) {
  UnixFd fd;
  refused = Refusable([&] {
    // When this throws, `fd` keeps its default value and the reason lands in `refused`, which is
    // overwritten on success too.
    fd = OpenRegularFileWithin(path.string(), limit);
    return std::optional<std::string>();
  });
  return fd;
}

ReplaceFailure ReplaceOutput(const std::filesystem::path& path, const std::string& bytes) {
  // A bare "out.prn" has no parent path and goes to "."; "/x/y" splits into "/x" and "y".
  std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  return ReplaceFiles(folder, {{path.filename().string(), bytes}});
}

std::string ReadFailure(const char* program, const std::filesystem::path& path,
                        const ToolRead& read) {
  // No bytes and code 0 means the file was missing, hence ENOENT.
  if (read.refusalCode == 0) return FileFailure(program, "read", path, ENOENT);
  return std::string(program) + ": " + read.refusal;
}

std::string FileFailure(const char* program, const std::string& what,
                        const std::filesystem::path& path, int error) {
  return std::string(program) + ": cannot " + what + " " + path.string() + ": " +
         std::strerror(error);
}

}  // namespace wordview::tools
