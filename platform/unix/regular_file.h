// Opening a file of the package without ever waiting on it. A FIFO, a device or a directory
// where a data file or the hand-off block belongs would block the open (a FIFO without a
// writer), never end (a device such as /dev/zero) or fail later in a way that says nothing;
// such a thing is refused at once with an error code of its own.
#ifndef WORDVIEW_PLATFORM_UNIX_REGULAR_FILE_H_
#define WORDVIEW_PLATFORM_UNIX_REGULAR_FILE_H_

#include <sys/types.h>

#include <string>

#include "platform/unix/unix_fd.h"

namespace wordview {

// Opens `path` with `flags` (and `mode` for O_CREAT) without blocking. Returns an invalid
// descriptor with errno set when the open itself fails, so that the caller decides what a
// missing file means. Raises PlatformError(kErrorNotAFile) when the path names anything but a
// regular file (a symbolic link counts as what it points at). The descriptor returned blocks
// as usual again.
UnixFd OpenRegularFile(const std::string& path, int flags, mode_t mode = 0);

// Opens `path` as OpenRegularFile does (without O_CREAT in `flags`), and creates it with
// `mode` when nothing stands under the name. A missing file is created only with O_CREAT |
// O_EXCL, which never follows a link: a link to a file that exists is opened (the user made
// it), but a link to nothing is refused, never made into a file wherever it points. Returns
// an invalid descriptor with errno set when the file can be neither opened nor created
// (ENOENT for such a link).
UnixFd OpenOrCreateRegularFile(const std::string& path, int flags, mode_t mode);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_REGULAR_FILE_H_
