// How long a printer destination may take no byte at all before a write gives up with the
// printer's time-out condition, and the clock it is measured on.
#ifndef WORDVIEW_PLATFORM_PRINTER_PRINTER_TIME_OUT_H_
#define WORDVIEW_PLATFORM_PRINTER_PRINTER_TIME_OUT_H_

#include <time.h>

namespace wordview {

inline constexpr long long kPrinterNoProgressMs = 10000;

// Milliseconds on a clock that never goes back.
inline long long MonotonicNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PRINTER_TIME_OUT_H_
