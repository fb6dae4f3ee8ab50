// Start-up to the first full frame: wordview on the demo package in a pseudo-terminal of
// 80 x 25, started many times beside a minimal C program that writes the same frame, and the
// ratio of the two medians. Each run is timed from the fork to the last byte of the frame.
// Run it with `make bench-startup`, or: build/bench/startup_bench [RUNS [WORDVIEW]] (another
// build of wordview to measure in place of this one).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  std::string bytes;
  double seconds = 0;  // to the last byte wanted, or to the quiet after the output
};

// Starts `argv` in a new pseudo-terminal in `directory` and reads its output: until it has
// written `wanted` bytes, or, with `wanted` 0, until it has been quiet for half a second.
Run RunInTerminal(const std::vector<std::string>& argv, const std::string& directory,
                  std::size_t wanted) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  Clock::time_point start = Clock::now();
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("COLORTERM", "truecolor", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Run run;
  Clock::time_point last = start;
  char buffer[65536];
  for (;;) {
    pollfd entry{master, POLLIN, 0};
    if (poll(&entry, 1, wanted == 0 ? 500 : 5000) <= 0) break;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    run.bytes.append(buffer, static_cast<std::size_t>(got));
    last = Clock::now();
    if (wanted != 0 && run.bytes.size() >= wanted) break;
  }
  run.seconds = std::chrono::duration<double>(last - start).count();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(master);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One side's line: the minimum, median and maximum of its runs, in milliseconds.
void PrintSpread(const char* name, const std::vector<double>& times) {
  auto [least, most] = std::minmax_element(times.begin(), times.end());
  std::printf("%-19s min %8.3f  median %8.3f  max %8.3f ms\n", name, *least * 1000,
              Median(times) * 1000, *most * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 100;
  if (runs < 1) runs = 1;
  char work[] = "/tmp/wordview-startup-XXXXXX";
  if (mkdtemp(work) == nullptr) return 1;
  std::string handOff = std::string(work) + "/HANDOFF.BIN";
  std::string framePath = std::string(work) + "/frame";
  std::string binary = WORDVIEW_BINARY;
  if (argc > 2) {
    char* absolute = realpath(argv[2], nullptr);  // the runs start in the demo's directory
    if (absolute == nullptr) return 2;
    binary = absolute;
    std::free(absolute);
  }
  std::vector<std::string> wordview = {binary, "--handoff", handOff};
  std::vector<std::string> writer = {FRAME_WRITER, framePath};

  // The first frame as wordview draws it, to be written by the C program too.
  Run first = RunInTerminal(wordview, WORDVIEW_DEMO_DIR, 0);
  if (first.bytes.size() < 500) {
    std::fprintf(stderr, "startup_bench: wordview drew only %zu bytes\n", first.bytes.size());
    return 1;
  }
  std::ofstream(framePath, std::ios::binary) << first.bytes;

  std::vector<double> wordviewTimes, writerTimes;
  for (int i = 0; i < runs; ++i) {
    wordviewTimes.push_back(RunInTerminal(wordview, WORDVIEW_DEMO_DIR, first.bytes.size()).seconds);
    writerTimes.push_back(RunInTerminal(writer, WORDVIEW_DEMO_DIR, first.bytes.size()).seconds);
  }
  double wordviewMedian = Median(wordviewTimes);
  double writerMedian = Median(writerTimes);
  std::printf("first frame: %zu bytes, %d runs each\n", first.bytes.size(), runs);
  PrintSpread("wordview", wordviewTimes);
  PrintSpread("minimal C program", writerTimes);
  std::printf("ratio of the medians      %8.2f\n", wordviewMedian / writerMedian);
  std::remove(handOff.c_str());
  std::remove(framePath.c_str());
  rmdir(work);
  return 0;
}
