/*
 * Sorts an errno into a program error code, disk failure unless it is a refusal or a full disk,
 * and words the message.
 */
#include "platform/unix/unix_error.h"

#include <cerrno>
#include <cstring>

namespace wordview {

PlatformError UnixError(int error, const std::string& what, const std::string& path) {
  int code = kErrorDiskFailure;
  if (error == EACCES || error == EPERM || error == EROFS) code = kErrorPermissionDenied;
  if (error == ENOSPC || error == EDQUOT) code = kErrorDiskFull;
  return PlatformError(code, what + " " + path + ": " + std::strerror(error));
}

}  // namespace wordview
