// The write loop the pipe and file destinations share: everything to a non-blocking
// descriptor, waiting for the reader between tries, and giving up when the reader takes no
// byte for the printer's time-out. Each destination words the outcome its own way.
#ifndef WORDVIEW_PLATFORM_PRINTER_PACED_WRITE_H_
#define WORDVIEW_PLATFORM_PRINTER_PACED_WRITE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/printer/printer_hooks.h"

namespace wordview {

// How a paced write ended.
struct PacedWriteResult {
  bool complete = false;    // every byte was taken
  int error = 0;            // the errno of a failed write; 0 with !complete: see keyArrived
  bool keyArrived = false;  // stopped waiting for a key; else, without error, the time-out
  std::size_t written = 0;  // the bytes taken
};

// Writes all of `bytes` to the non-blocking `fd`. Before each wait the hooks make the screen
// current; with `stopForKeys`, a key there (or arriving during the wait) ends the write with
// keyArrived. The wait also wakes for input on `alsoWatch` when it is >= 0, and `afterWaking`
// runs after every wait. REQUIRES: timeOutMs > 0.
PacedWriteResult WritePaced(int fd, std::string_view bytes, long long timeOutMs,
                            const PrinterHooks& hooks, bool stopForKeys, int alsoWatch = -1,
                            const std::function<void()>& afterWaking = {});

// WritePaced of the bytes `held` keeps, then of `bytes`. When a key ends the write, `held`
// keeps what was not taken, for the next call; otherwise it is empty afterwards.
PacedWriteResult WriteAfterHeld(int fd, std::string& held, std::string_view bytes,
                                long long timeOutMs, const PrinterHooks& hooks, bool stopForKeys,
                                int alsoWatch = -1, const std::function<void()>& afterWaking = {});

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PACED_WRITE_H_
