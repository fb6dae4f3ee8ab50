// Reading and writing the files of a package directory. Files are found as the program finds
// them: by their exact name first, then without regard to letter case.
#ifndef WORDVIEW_TOOLS_PACKAGE_FILES_H_
#define WORDVIEW_TOOLS_PACKAGE_FILES_H_

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/unix/replaced_files.h"
#include "platform/unix/unix_fd.h"

namespace wordview::tools {

// A file as a tool reads it: its bytes, or nothing when it is missing or refused. A refusal
// carries the program's error code for it (75 for a FIFO or a device, 7 for a file too large
// to hold, 70 or 71 for one that cannot be read) and its words.
struct ToolRead {
  std::optional<std::string> bytes;
  int refusalCode = 0;  // 0: not refused
  std::string refusal;  // "/pkg/RODARIZA.DAT is a FIFO, not a file"
};

// The package file `name` in `directory`, found and read as wordview finds and reads its data
// files (platform/unix/directory_files.h): the same lookup, the same refusals, the same size.
ToolRead ReadPackageFile(const std::filesystem::path& directory, const std::string& name);

// A collection's text file, read as far as a word file can name its records and no further.
ToolRead ReadPackageTextFile(const std::filesystem::path& directory, const std::string& name);

// The same bytes of a text file handed to `take` in blocks of `records` whole records (the
// last block maybe shorter), so that a pass over the file holds one block at a time. A missing
// file gives no block; the result's bytes stay empty, and a refusal is in it.
ToolRead ScanPackageTextFile(const std::filesystem::path& directory, const std::string& name,
                             std::size_t records,
                             const std::function<void(std::string_view block)>& take);

// The most a printer stream given to wordview-print may hold: a listing of the largest
// collection wordview loads, every entry 24 lines long, with room to spare.
inline constexpr std::size_t kMaxPrinterStreamBytes = std::size_t{256} << 20;

// A file named on a tool's command line (a source file, a printer stream), opened as a data
// file is and held to `limit` bytes (a data file's limit unless told otherwise).
ToolRead ReadToolInput(const std::filesystem::path& path, std::size_t limit = kMaxDataFileBytes);

// The same file opened to be read a part at a time (a stream drawn as it comes), refused as
// ReadToolInput refuses it: an invalid descriptor then, with the reason in `refused`.
UnixFd OpenToolInput(const std::filesystem::path& path, std::size_t limit, ToolRead& refused);

// The line a tool prints when `read` got no bytes of `path`: the system's "cannot read PATH:
// No such file or directory" for a missing file, else the refusal, after "PROGRAM: ".
std::string ReadFailure(const char* program, const std::filesystem::path& path,
                        const ToolRead& read);

// Puts `bytes` in place of the file at `path` (an output named on a tool's command line) as a
// build replaces a package's files: written beside it and renamed over it only when whole,
// so that a full disk leaves the old file as it was and a link there is replaced, never
// written through.
ReplaceFailure ReplaceOutput(const std::filesystem::path& path, const std::string& bytes);

// The message for a failed file operation with the system's reason, as the tools print it:
// "wordview-data: cannot write /x/y: No such file or directory".
std::string FileFailure(const char* program, const std::string& what,
                        const std::filesystem::path& path, int error);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PACKAGE_FILES_H_
