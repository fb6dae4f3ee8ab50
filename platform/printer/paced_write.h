// The write loop the pipe and file destinations share: everything to a non-blocking
// descriptor, waiting for the reader between tries, and giving up when the reader takes no
// byte for the printer's time-out. Each destination words the outcome its own way.
#ifndef WORDVIEW_PLATFORM_PRINTER_PACED_WRITE_H_
#define WORDVIEW_PLATFORM_PRINTER_PACED_WRITE_H_

#include <functional>
#include <string_view>

namespace wordview {

// How a paced write ended.
struct PacedWriteResult {
  bool complete = false;  // every byte was taken
  int error = 0;          // the errno of a failed write; 0 with !complete: the time-out
};

// Writes all of `bytes` to the non-blocking `fd`. Before each wait `beforeWaiting` runs (the
// screen is made current); the wait also wakes for input on `alsoWatch` when it is >= 0, and
// `afterWaking` runs after every wait. REQUIRES: timeOutMs > 0.
PacedWriteResult WritePaced(int fd, std::string_view bytes, long long timeOutMs,
                            const std::function<void()>& beforeWaiting, int alsoWatch = -1,
                            const std::function<void()>& afterWaking = {});

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PACED_WRITE_H_
