// What recording a session costs: the same scripted session of wordview on the demo package
// (browsing the whole glossary page by page three times, the main menu, quitting) run in a
// pseudo-terminal in turn with --record and without, each side timed as the CPU time wordview
// itself used (user and system, as its parent is told when it ends). Prints the two sides'
// spreads and the spread of the ratio within each round; then the CPU time the recorder
// alone takes for what one such session sent and read, against the session's: once with the
// frames back to back, and once at the session's pace, with its pauses between the keys. The
// second is the one a session pays: after each wait for a key the processor's caches no
// longer hold the file system's paths, and the write of a frame to the file costs several
// times what it costs in a loop.
// Run it after `make bench`: build/bench/record_bench [ROUNDS]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/side_by_side.h"
#include "platform/terminal/session_recorder.h"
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

// What a session sent and read: the bytes the terminal got before the first key and after
// each, the keys, and the time on the wall before each key since the one before it (or since
// the start).
struct SessionTraffic {
  std::vector<std::string> keys;
  std::vector<std::string> sent;  // one more than the keys
  std::vector<std::chrono::steady_clock::duration> pauses;
};

// One session; returns the CPU seconds wordview used. With `traffic`, keeps what it sent and
// read there.
double RunSession(bool record, SessionTraffic* traffic = nullptr) {
  DemoCopy demo;
  demo.WriteHandOff(wordview::e2e::HandOffBlock(0, 0, 1));
  std::vector<std::string> args = {"--sibling", demo.WriteSibling()};
  if (record) args.insert(args.end(), {"--record", demo.File("session.cast")});
  const double before = ChildrenCpuSeconds();
  {
    Session s(WORDVIEW_BINARY, args, demo.path(), wordview::e2e::TerminalEnvironment(true));
    // Each key once the screen of the one before has come and wordview waits again.
    std::vector<std::size_t> keyAt;
    auto last = std::chrono::steady_clock::now();
    auto press = [&s, &keyAt, &last, traffic](const char* key) {
      if (!wordview::e2e::WaitUntilReadingKey(s)) return;
      const std::size_t sent = s.output().size();
      if (traffic != nullptr) {
        traffic->keys.emplace_back(key);
        keyAt.push_back(sent);
        const auto now = std::chrono::steady_clock::now();
        traffic->pauses.push_back(now - last);
        last = now;
      }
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
    if (traffic != nullptr) {
      keyAt.push_back(s.output().size());
      std::size_t from = 0;
      for (std::size_t to : keyAt) {
        traffic->sent.push_back(s.output().substr(from, to - from));
        from = to;
      }
    }
  }
  return ChildrenCpuSeconds() - before;
}

// The CPU seconds of this process the recorder itself takes for `traffic`, recorded into a
// new file of the temporary folder as wordview records it: the median of `rounds`. With
// `paced`, each key comes after the session's pause before it; a round of the same pauses
// without the recorder, run before each, is taken off, since waking up costs CPU time too.
double RecorderSeconds(const SessionTraffic& traffic, int rounds, bool paced) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("record_bench." + std::to_string(getpid()) + ".cast"))
                               .string();
  std::vector<double> times;
  for (int round = 0; round <= rounds; ++round) {
    // A new file each time, as a session's recording mostly is: emptying one that holds a
    // recording already costs the file system more than the recording does.
    std::filesystem::remove(path);
    double pauses = 0;
    if (paced) {
      const double before = wordview::bench::Seconds(wordview::bench::Measure::kProcessCpu);
      for (const auto pause : traffic.pauses) std::this_thread::sleep_for(pause);
      pauses = wordview::bench::Seconds(wordview::bench::Measure::kProcessCpu) - before;
    }
    const double start = wordview::bench::Seconds(wordview::bench::Measure::kProcessCpu);
    {
      std::string error;
      std::unique_ptr<wordview::SessionRecorder> recorder =
          wordview::SessionRecorder::Open(path, "xterm-256color", error);
      if (recorder == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
      }
      recorder->Sent(traffic.sent[0]);
      for (std::size_t key = 0; key < traffic.keys.size(); ++key) {
        if (paced) std::this_thread::sleep_for(traffic.pauses[key]);
        recorder->KeyRead(traffic.keys[key]);
        recorder->Sent(traffic.sent[key + 1]);
      }
    }
    if (round > 0)
      times.push_back(wordview::bench::Seconds(wordview::bench::Measure::kProcessCpu) - start -
                      pauses);
  }
  std::filesystem::remove(path);
  return wordview::bench::SpreadOf(times).median;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  // Each side's times in the order of the rounds (the first of each warms up), so that the
  // two sessions of one round, run back to back on the same machine, can be compared.
  std::vector<double> recorded;
  std::vector<double> plain;
  const double ratio = wordview::bench::SideBySide(
      "CPU of a session with --record", "without", rounds, 1.0,
      [&recorded] { return recorded.emplace_back(RunSession(true)); },
      [&plain] { return plain.emplace_back(RunSession(false)); });
  std::printf("recording adds %.1f%% to the CPU time of a session (ratio of the medians)\n",
              (ratio - 1) * 100);
  // The ratio within each round: a busy machine slows both sessions of a round alike, so
  // these spread less than the two sides' times do.
  std::vector<double> ratios;
  for (std::size_t round = 1; round < recorded.size() && round < plain.size(); ++round) {
    ratios.push_back(recorded[round] / plain[round]);
  }
  const wordview::bench::Spread spread = wordview::bench::SpreadOf(ratios);
  std::printf("    round by round: min %+.1f%%  median %+.1f%%  max %+.1f%%\n",
              (spread.min - 1) * 100, (spread.median - 1) * 100, (spread.max - 1) * 100);

  // The recorder's own work for one such session, on its own in this process, where the
  // machine's load shakes the figure far less than it shakes whole sessions.
  SessionTraffic traffic;
  RunSession(false, &traffic);
  std::size_t bytes = 0;
  for (const std::string& piece : traffic.sent) bytes += piece.size();
  const double session = wordview::bench::SpreadOf(plain).median;
  std::printf("the recorder alone on that session (%zu keys, %zu bytes sent):\n",
              traffic.keys.size(), bytes);
  const double backToBack = RecorderSeconds(traffic, 200, false);
  std::printf("    frames back to back:     %5.0f us, %4.1f%% of the session without it\n",
              backToBack * 1e6, backToBack / session * 100);
  const double paced = RecorderSeconds(traffic, 20, true);
  std::printf("    at the session's pace:   %5.0f us, %4.1f%% of the session without it\n",
              paced * 1e6, paced / session * 100);
  return 0;
}
