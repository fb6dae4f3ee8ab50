// What recording a session costs: the same scripted session of wordview on the demo package
// (browsing the whole glossary page by page three times, the main menu, quitting) run in a
// pseudo-terminal in turn with --record and without, each side timed as the CPU time wordview
// itself used (user and system, as its parent is told when it ends).
// Run it after `make bench`: build/bench/record_bench [ROUNDS]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace {

using namespace std::chrono_literals;
using wordview::e2e::DemoCopy;
using wordview::e2e::Session;

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One session; returns the CPU seconds wordview used.
double RunSession(bool record) {
  DemoCopy demo;
  demo.WriteHandOff(wordview::e2e::HandOffBlock(0, 0, 1));
  std::vector<std::string> args = {"--sibling", demo.WriteSibling()};
  if (record) args.insert(args.end(), {"--record", demo.File("session.cast")});
  const double before = ChildrenCpuSeconds();
  {
    Session s(WORDVIEW_BINARY, args, demo.path(), wordview::e2e::TerminalEnvironment(true));
    // Each key once the screen of the one before has come and wordview waits again.
    auto press = [&s](const char* key) {
      if (!wordview::e2e::WaitUntilReadingKey(s)) return;
      const std::size_t sent = s.output().size();
      s.Send(key);
      s.WaitFor([&] { return s.exited() || s.output().size() > sent; });
    };
    // The whole glossary, three times over, page by page.
    for (int pass = 0; pass < 3; ++pass) {
      press("2");
      for (int page = 0; page < 100; ++page) {
        if (s.ScreenText().find("End of the list") != std::string::npos) break;
        press(" ");
      }
      press(" ");
    }
    press("\x05");
    press("5");
    if (!s.WaitForExit(20s)) {
      std::fprintf(stderr, "the session did not end:\n%s", s.ScreenText().c_str());
      std::exit(1);
    }
  }
  return ChildrenCpuSeconds() - before;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  const double ratio = wordview::bench::SideBySide(
      "CPU of a session with --record", "without", rounds, 1.0, [] { return RunSession(true); },
      [] { return RunSession(false); });
  std::printf("recording adds %.1f%% to the CPU time of a session\n", (ratio - 1) * 100);
  return 0;
}
