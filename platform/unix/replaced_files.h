// Replacing files of a package directory so that a failure part of the way (a full disk, a
// file size limit, a write error) leaves every one of them as it was: each new content is
// written to a temporary file of its own in the same directory and synced, and only when all
// are whole are they renamed into place. A link standing where a file goes is replaced by the
// new file, never written through, and no temporary file is left behind.
#ifndef WORDVIEW_PLATFORM_UNIX_REPLACED_FILES_H_
#define WORDVIEW_PLATFORM_UNIX_REPLACED_FILES_H_

#include <string>
#include <vector>

namespace wordview {

// One file to write: its name in the directory and its whole new content.
struct NewFile {
  std::string name;
  std::string bytes;
};

// What went wrong: the system's reason (errno) and the path it concerns; no error when
// `error` is 0.
struct ReplaceFailure {
  int error = 0;
  std::string path;
};

// Writes `files` into `directory`. A file that replaces a plain file keeps that file's
// permission bits; a new one (or one in place of a link) gets 0666 less the umask. Nothing is
// written when a directory (EISDIR) or a device, FIFO or socket (EPERM) stands where a file
// goes.
// REQUIRES: the names are distinct and hold no '/'.
ReplaceFailure ReplaceFiles(const std::string& directory, const std::vector<NewFile>& files);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_REPLACED_FILES_H_
