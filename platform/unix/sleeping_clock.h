// The pauses of the program as real sleeps: one count is 100 microseconds.
#ifndef WORDVIEW_PLATFORM_UNIX_SLEEPING_CLOCK_H_
#define WORDVIEW_PLATFORM_UNIX_SLEEPING_CLOCK_H_

#include <functional>

#include "platform/platform.h"

namespace wordview {

class SleepingClock : public Clock {
 public:
  // `beforeSleep` runs before every pause (the terminal flushes its screen there).
  explicit SleepingClock(std::function<void()> beforeSleep = {});
  void Wait(long counts) override;

 private:
  std::function<void()> beforeSleep_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_SLEEPING_CLOCK_H_
