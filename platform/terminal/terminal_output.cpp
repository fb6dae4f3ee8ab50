/*
 * Alternates writes with waits for room, on a stall clock that restarts whenever bytes are
 * accepted, so a slow terminal may take longer than `stallMs` in total.
 */
#include "platform/terminal/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace wordview {

bool WriteAllToTerminal(int fd, std::string_view bytes, int stallMs) {
  using Clock = std::chrono::steady_clock;
  auto lastProgress = Clock::now();
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      lastProgress = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 is tested first because it does not set `errno`.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress);
    int left = stallMs - static_cast<int>(waited.count());
    if (left <= 0) return false;
    pollfd entry{fd, POLLOUT, 0};
    // A timeout returns 0 and leads to one more write before `left` runs out.
    if (poll(&entry, 1, left) < 0 && errno != EINTR) return false;
  }
  return true;
}

}  // namespace wordview
