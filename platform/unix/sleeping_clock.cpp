#include "platform/unix/sleeping_clock.h"

#include <time.h>

#include <cerrno>
#include <utility>

namespace wordview {
namespace {

constexpr long kCountsPerSecond = 10000;
constexpr long kNanosecondsPerCount = 100000;

}  // namespace

SleepingClock::SleepingClock(std::function<void()> beforeSleep)
    : beforeSleep_(std::move(beforeSleep)) {}

void SleepingClock::Wait(long counts) {
  if (beforeSleep_) beforeSleep_();
  if (counts <= 0) return;
  timespec remaining{};
  remaining.tv_sec = static_cast<time_t>(counts / kCountsPerSecond);
  remaining.tv_nsec = (counts % kCountsPerSecond) * kNanosecondsPerCount;
  // A signal (a resize, say) cuts the sleep short; the rest of it is slept afterwards.
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace wordview
