#include "platform/printer/paced_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/printer/printer_time_out.h"

namespace wordview {

PacedWriteResult WritePaced(int fd, std::string_view bytes, long long timeOutMs,
                            const std::function<void()>& beforeWaiting, int alsoWatch,
                            const std::function<void()>& afterWaking) {
  long long lastProgress = MonotonicNowMs();
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      lastProgress = MonotonicNowMs();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return {.complete = false, .error = errno};
    long long left = lastProgress + timeOutMs - MonotonicNowMs();
    if (left <= 0) return {};
    if (beforeWaiting) beforeWaiting();
    pollfd entries[2] = {{fd, POLLOUT, 0}, {alsoWatch, POLLIN, 0}};
    poll(entries, alsoWatch >= 0 ? 2 : 1, static_cast<int>(left));
    if (afterWaking) afterWaking();
  }
  return {.complete = true};
}

}  // namespace wordview
