// The package's data files in a directory (the current one). A name is looked up exactly
// first, then without regard to letter case, since packages copied from DOS media carry
// names such as PWORDSRF.DAT or rodariza.dat.
#ifndef WORDVIEW_PLATFORM_UNIX_DIRECTORY_FILES_H_
#define WORDVIEW_PLATFORM_UNIX_DIRECTORY_FILES_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/unix/unix_fd.h"

namespace wordview {

// The path of `name` in `directory`: exact match first, then the first entry (in name order)
// that matches without regard to ASCII letter case; nothing when neither exists.
std::optional<std::string> FindInDirectory(const std::string& directory, const std::string& name);

// What ReadRegularFile does with a file larger than its limit.
enum class FileLimit {
  kRefuseLarger,  // raise PlatformError 7, as for a data file too large to hold
  kReadUpTo,      // read its first `limit` bytes
};

// The bytes of the regular file at `path`, opened without blocking and never read past
// `limit`; nothing when there is no file. Raises PlatformError when something other than a
// regular file stands there (75), when it cannot be opened or read, and with kRefuseLarger
// when it holds more than `limit` bytes (7).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit,
                                           FileLimit over);

// The first `limit` bytes of the regular file at `path`, opened and refused as ReadRegularFile
// opens and refuses it, handed to `take` in order in blocks of `block` bytes (the last one
// shorter when the bytes run out), all read into one buffer: a pass over a large file holds
// one block of it at a time. False when there is no file.
bool ReadRegularFileInBlocks(const std::string& path, std::size_t limit, std::size_t block,
                             const std::function<void(std::string_view)>& take);

// The regular file at `path` opened as ReadRegularFile opens it, for a reader that takes it
// a part at a time: refused as ReadRegularFile refuses with kRefuseLarger (raising
// PlatformError 75, 7, or with the system's reason); an invalid descriptor when there is no
// file.
UnixFd OpenRegularFileWithin(const std::string& path, std::size_t limit);

class DirectoryFiles : public DataFiles {
 public:
  explicit DirectoryFiles(std::string directory = ".");
  // Raises PlatformError when the file exists but cannot be read, is not a regular file, or
  // holds more than kMaxDataFileBytes.
  std::optional<std::string> ReadWholeFile(const std::string& name) override;
  // Creates a missing file, never through a link to nothing. Raises PlatformError, with the
  // system's reason, when the file can be neither opened nor created, or when something other
  // than a regular file stands under the name.
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string& name) override;
  // The first `limit` bytes of a file, for the tools: a text file is read only as far as a
  // word file can name its records, whatever its size. Looked up and refused as ReadWholeFile
  // looks up and refuses; nothing is created.
  std::optional<std::string> ReadFileStart(const std::string& name, std::size_t limit);
  // The same bytes in blocks, as ReadRegularFileInBlocks hands them; false when there is no
  // file.
  bool ReadFileStartInBlocks(const std::string& name, std::size_t limit, std::size_t block,
                             const std::function<void(std::string_view)>& take);

 private:
  std::string directory_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_DIRECTORY_FILES_H_
