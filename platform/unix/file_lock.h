// Locks on a whole file between the sessions that share it: the hand-off block of a package
// run by several users at once, a printer file that several sessions append their jobs to.
// They are open file description locks: held by the open file, not by the process, so two
// opens in one process exclude each other too, and let go when the file is closed, whatever
// way the holder ends.
#ifndef WORDVIEW_PLATFORM_UNIX_FILE_LOCK_H_
#define WORDVIEW_PLATFORM_UNIX_FILE_LOCK_H_

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace wordview {

enum class FileLockKind { kShared, kExclusive };

// Locks the whole file open at `fd`, waiting for another holder to let go for at most
// `timeOutMs` (sleeping, never spinning). `beforeWaiting` runs once before the first wait;
// `giveUp`, when given, is asked before every pause whether to stop waiting. Returns 0 once
// the lock is held, ETIMEDOUT when the time-out passed first, ECANCELED when `giveUp` said so,
// or the errno of a file that takes no locks (the caller then goes on without one).
inline int LockWholeFile(int fd, FileLockKind kind, long long timeOutMs,
                         const std::function<void()>& beforeWaiting = {},
                         const std::function<bool()>& giveUp = {}) {
  struct flock lock {};
  lock.l_type = kind == FileLockKind::kShared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;  // start 0, length 0: the whole file, however long it grows
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  long long pauseMs = 1;
  for (bool waited = false;; waited = true) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) return errno;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long spentMs =
        (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (spentMs >= timeOutMs) return ETIMEDOUT;
    if (giveUp && giveUp()) return ECANCELED;
    if (!waited && beforeWaiting) beforeWaiting();
    // Short pauses first (a block is held for a moment), longer ones for a long job.
    long long pause = std::min({pauseMs, timeOutMs - spentMs, 50LL});
    timespec sleep{static_cast<time_t>(pause / 1000), static_cast<long>(pause % 1000) * 1000000};
    nanosleep(&sleep, nullptr);
    pauseMs = std::min(pauseMs * 2, 50LL);
  }
}

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_FILE_LOCK_H_
