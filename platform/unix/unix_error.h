// The program's error codes for failures of the Unix file calls, so that a data file or a
// hand-off block that cannot be read or written ends in the fatal-error report with a code
// that tells the user what kind of trouble it is.
#ifndef WORDVIEW_PLATFORM_UNIX_UNIX_ERROR_H_
#define WORDVIEW_PLATFORM_UNIX_UNIX_ERROR_H_

#include <string>

#include "platform/platform.h"

namespace wordview {

// A PlatformError for the failed call `what` on `path` with the errno value `error`:
// 70 for a permission refused, 61 for a full disk, 71 for every other failure.
PlatformError UnixError(int error, const std::string& what, const std::string& path);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_UNIX_ERROR_H_
