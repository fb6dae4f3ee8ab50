// Side-by-side figures: the program's way and a reference way of doing the same work, run in
// turn in the same process for a number of rounds, printed as the minimum, median and maximum
// of each side and the ratio of the medians. Alternating the two sides round by round keeps a
// busy machine from favouring one of them.
#ifndef WORDVIEW_BENCH_SIDE_BY_SIDE_H_
#define WORDVIEW_BENCH_SIDE_BY_SIDE_H_

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wordview::bench {

// Which clock a figure is read from: the CPU time of this process (work done here) or the
// time on the wall (work that waits for or runs in other processes).
enum class Measure { kProcessCpu, kWall };

inline double Seconds(Measure measure) {
  timespec now{};
  clock_gettime(measure == Measure::kProcessCpu ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return Spread{values.front(), values[values.size() / 2], values.back()};
}

// Runs `ours` and `reference` in turn `rounds` times (after one round of each that warms the
// caches and is not counted), each returning the seconds its round took, divided by
// `perRound` (the frames, keys or entries one round does), and prints one figure line.
// Returns the ratio of the medians, ours over the reference.
inline double SideBySide(const std::string& figure, const std::string& referenceName, int rounds,
                         double perRound, const std::function<double()>& ours,
                         const std::function<double()>& reference) {
  std::vector<double> oursTimes;
  std::vector<double> referenceTimes;
  ours();
  reference();
  for (int round = 0; round < rounds; ++round) {
    // Each side goes first in every other round, so that neither always inherits the caches
    // and the machine's state the other left.
    if (round % 2 == 0) {
      oursTimes.push_back(ours() / perRound);
      referenceTimes.push_back(reference() / perRound);
    } else {
      referenceTimes.push_back(reference() / perRound);
      oursTimes.push_back(ours() / perRound);
    }
  }
  Spread a = SpreadOf(oursTimes);
  Spread b = SpreadOf(referenceTimes);
  double ratio = a.median / b.median;
  std::printf("%-40s %6.2f x %s\n", figure.c_str(), ratio, referenceName.c_str());
  std::printf("    wordview  min %10.2f  median %10.2f  max %10.2f us\n", a.min * 1e6,
              a.median * 1e6, a.max * 1e6);
  std::printf("    reference min %10.2f  median %10.2f  max %10.2f us\n", b.min * 1e6,
              b.median * 1e6, b.max * 1e6);
  std::fflush(stdout);
  return ratio;
}

// `work` as a side of SideBySide: the seconds it takes on `measure`'s clock.
inline std::function<double()> Timed(Measure measure, std::function<void()> work) {
  return [measure, work = std::move(work)] {
    double start = Seconds(measure);
    work();
    return Seconds(measure) - start;
  };
}

}  // namespace wordview::bench

#endif  // WORDVIEW_BENCH_SIDE_BY_SIDE_H_
