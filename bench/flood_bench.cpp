// A flood of keys side by side with ncurses: 8 MB of a key no menu item answers, typed at
// wordview's collection D menu, against the same flood at an ncurses program that drops the
// keys typed ahead before each read. Timed from the first byte sent until the terminal holds
// no unread input; wordview discards what was typed ahead at every read, as ncurses' flushinp
// does.
// Run it with `make bench-flood`, or: build/bench/flood_bench [ROUNDS [MEGABYTES]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/side_by_side.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace {

using namespace std::chrono_literals;
using wordview::bench::Measure;
using wordview::bench::Seconds;
using wordview::e2e::Session;

// Sends the flood and returns the seconds until the terminal has none of it left unread.
double Flood(Session& s, const std::string& keys) {
  double start = Seconds(Measure::kWall);
  s.Send(keys);
  while (s.UnreadInput() > 0) s.WaitFor([] { return false; }, 1ms);
  return Seconds(Measure::kWall) - start;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  int megabytes = argc > 2 ? std::atoi(argv[2]) : 8;
  const std::string keys(static_cast<std::size_t>(megabytes) << 20, 'x');
  std::printf("a flood of %d MB of keys at a menu, per flood\n", megabytes);
  wordview::bench::SideBySide(
      "8 MB key flood: time to take it", "ncurses with type-ahead flushing", rounds, 1.0,
      [&] {
        wordview::e2e::DemoCopy demo;
        demo.WriteHandOff(wordview::e2e::HandOffBlock(0, 0, 1));
        Session s(WORDVIEW_BINARY, {}, demo.path(), wordview::e2e::TerminalEnvironment(true));
        s.WaitFor([&] { return s.ScreenText().find("Print the glossary") != std::string::npos; },
                  30s);
        wordview::e2e::WaitUntilReadingKey(s);
        return Flood(s, keys);
      },
      [&] {
        wordview::e2e::TemporaryDirectory directory;
        Session s(FLOOD_READER, {}, directory.path(), wordview::e2e::TerminalEnvironment(true));
        s.WaitForText("ready", 10s);
        wordview::e2e::WaitUntilReadingKey(s);
        double seconds = Flood(s, keys);
        s.Send("q");
        return seconds;
      });
  return 0;
}
