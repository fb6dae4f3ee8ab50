#include "platform/unix/unix_error.h"

#include <cerrno>
#include <cstring>

namespace wordview {

PlatformError UnixError(int error, const std::string& what, const std::string& path) {
  int code = kUnixDiskFailure;
  if (error == EACCES || error == EPERM || error == EROFS) code = kUnixPermissionDenied;
  if (error == ENOSPC || error == EDQUOT) code = kUnixDiskFull;
  return PlatformError(code, what + " " + path + ": " + std::strerror(error));
}

}  // namespace wordview
