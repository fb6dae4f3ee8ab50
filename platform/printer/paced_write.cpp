/*
 * Feeds bytes to a non-blocking descriptor until all are taken, a write fails, a key arrives or
 * the reader stalls too long. WriteAfterHeld wraps the loop of WritePaced so that bytes left when
 * a key ended one call go out before the next call's, keeping the job in order.
 */
#include "platform/printer/paced_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/printer/printer_time_out.h"

namespace wordview {

PacedWriteResult WritePaced(int fd, std::string_view bytes, long long timeOutMs,
                            const PrinterHooks& hooks, bool stopForKeys, int alsoWatch,
                            const std::function<void()>& afterWaking) {
  long long lastProgress = MonotonicNowMs();
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t took = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (took > 0) {
      written += static_cast<std::size_t>(took);
      lastProgress = MonotonicNowMs();
      continue;
    }
    if (took < 0 && errno == EINTR) continue;
    if (took < 0 && errno != EAGAIN) return {.error = errno, .written = written};
    // Counted from the last byte taken, not from the start: with a time-out of 300 ms and progress
    // 100 ms ago, 200 remain, so a slow but steady reader never times out.
    long long left = lastProgress + timeOutMs - MonotonicNowMs();
    if (left <= 0) return {.written = written};
    if (stopForKeys && hooks.KeyArrived()) return {.keyArrived = true, .written = written};
    hooks.BeforeWaiting();
    // poll ignores entries whose descriptor is negative, so an unused watch needs no special case.
    pollfd entries[3] = {{fd, POLLOUT, 0}, {alsoWatch, POLLIN, 0}, {-1, POLLIN, 0}};
    if (stopForKeys) entries[2].fd = hooks.keyboard;
    poll(entries, 3, static_cast<int>(left));
    if (afterWaking) afterWaking();
  }
  return {.complete = true, .written = written};
}

PacedWriteResult WriteAfterHeld(int fd, std::string& held, std::string_view bytes,
                                long long timeOutMs, const PrinterHooks& hooks, bool stopForKeys,
                                int alsoWatch, const std::function<void()>& afterWaking) {
  PacedWriteResult result;
  if (held.empty()) {
    result = WritePaced(fd, bytes, timeOutMs, hooks, stopForKeys, alsoWatch, afterWaking);
    if (result.keyArrived) held.assign(bytes.substr(result.written));
    return result;
  }
  held.append(bytes);
  result = WritePaced(fd, held, timeOutMs, hooks, stopForKeys, alsoWatch, afterWaking);
  if (result.keyArrived) {
    held.erase(0, result.written);
  } else {
    // Complete, failed or timed out, the job's leftover must not reach a later write.
    held.clear();
  }
  return result;
}

}  // namespace wordview
