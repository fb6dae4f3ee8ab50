// The write calls a process has made so far, from the kernel's count in /proc/PID/io, for the
// benchmarks that show how many writes a screen or a print job takes.
#ifndef WORDVIEW_BENCH_WRITE_CALLS_H_
#define WORDVIEW_BENCH_WRITE_CALLS_H_

#include <sys/types.h>

#include <fstream>
#include <string>

namespace wordview::bench {

// -1 when the count cannot be read (the process is gone, or /proc hides it).
inline long WriteCalls(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  for (std::string name; in >> name;) {
    long value = 0;
    in >> value;
    if (name == "syscw:") return value;
  }
  return -1;
}

}  // namespace wordview::bench

#endif  // WORDVIEW_BENCH_WRITE_CALLS_H_
