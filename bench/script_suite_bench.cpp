// What the demo's example suite costs: wordview-script run over every script in
// examples/demo/scripts (every road through the demo package, as `make test` runs it), many
// times, each run timed as the CPU time the process used (user and system, from wait4) and
// on the wall. Prints the minimum, median and maximum of each, and the keys the suite types.
// Run it after `make bench`: build/bench/script_suite_bench [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using wordview::bench::Spread;
using wordview::bench::SpreadOf;

struct Timing {
  double cpu = 0;
  double wall = 0;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Runs the suite once, its output thrown away; exits loudly when a script fails.
Timing RunSuite(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  int status = 0;
  rusage usage{};
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
      wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "script_suite_bench: the suite did not pass\n");
    std::exit(1);
  }
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
          std::chrono::duration<double>(end - start).count()};
}

// The keys a script types: one a `key` line, one a character of a `type` line.
std::size_t KeysOf(const fs::path& script) {
  std::ifstream in(script);
  std::size_t keys = 0;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    line.erase(0, first);
    if (line.rfind("key ", 0) == 0) ++keys;
    if (line.rfind("type ", 0) == 0) keys += line.size() - 5;
  }
  return keys;
}

void PrintSpread(const char* what, const Spread& spread) {
  std::printf("    %-5s min %8.2f  median %8.2f  max %8.2f ms\n", what, spread.min * 1e3,
              spread.median * 1e3, spread.max * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const fs::path shots =
      fs::temp_directory_path() / ("script_suite_bench." + std::to_string(getpid()));
  fs::create_directories(shots);
  std::vector<std::string> args = {WORDVIEW_SCRIPT_BINARY, "--dir", WORDVIEW_DEMO_DIR, "--shots",
                                   shots.string()};
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(fs::path(WORDVIEW_DEMO_DIR) / "scripts")) {
    if (entry.path().extension() == ".script") scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  std::size_t keys = 0;
  for (const fs::path& script : scripts) {
    args.push_back(script.string());
    keys += KeysOf(script);
  }
  RunSuite(args);  // warms the caches; not counted
  std::vector<double> cpu;
  std::vector<double> wall;
  for (int round = 0; round < rounds; ++round) {
    const Timing timing = RunSuite(args);
    cpu.push_back(timing.cpu);
    wall.push_back(timing.wall);
  }
  fs::remove_all(shots);
  std::printf("the demo's example suite: %zu scripts, %zu keys, %d runs of wordview-script\n",
              scripts.size(), keys, rounds);
  PrintSpread("CPU", SpreadOf(cpu));
  PrintSpread("wall", SpreadOf(wall));
  return 0;
}
