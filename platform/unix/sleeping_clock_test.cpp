/*
 * Times real waits to check that SleepingClock sleeps at least as long as asked, uses little
 * processor time and calls its flush before the sleep.
 */
#include "platform/unix/sleeping_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <vector>

namespace wordview {
namespace {

// Processor time of the whole process, which hardly grows during a sleep, so a busy loop would
// show up in it.
double CpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST(SleepingClockTest, SleepsACountOfHundredMicrosecondsWithoutSpinning) {
  std::vector<std::chrono::steady_clock::time_point> flushes;
  SleepingClock clock([&flushes] { flushes.push_back(std::chrono::steady_clock::now()); });

  const double cpuBefore = CpuSeconds();
  const auto before = std::chrono::steady_clock::now();
  clock.Wait(1500);  // 150 ms
  const auto after = std::chrono::steady_clock::now();
  const double cpuUsed = CpuSeconds() - cpuBefore;

  ASSERT_EQ(flushes.size(), 1u);
  // A flush made after the sleep would be stamped at 150 ms or later, well past this bound.
  EXPECT_LT(flushes[0] - before, std::chrono::milliseconds(100)) << "flushed after sleeping";
  EXPECT_GE(after - before, std::chrono::milliseconds(150));
  EXPECT_LT(cpuUsed, 0.05) << "the wait used the processor";
}

TEST(SleepingClockTest, AnEmptyWaitStillFlushes) {
  int flushes = 0;
  SleepingClock clock([&flushes] { ++flushes; });
  const auto before = std::chrono::steady_clock::now();
  // Zero and negative counts return right after the flush.
  clock.Wait(0);
  clock.Wait(-5);
  EXPECT_EQ(flushes, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace wordview
