// Figures of the terminal backend over the probe program in a pseudo-terminal: the bytes
// and writes each flush costs for a full-screen redraw, for a one-line change and for a
// redraw after a resize, and the CPU time the program uses while it waits for a key.
// Run it after `make bench`: build/bench/terminal_bench
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/write_calls.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace {

using namespace std::chrono_literals;
using wordview::bench::WriteCalls;
using wordview::e2e::CellView;
using wordview::e2e::Session;
using wordview::e2e::TemporaryDirectory;
using wordview::e2e::TerminalEnvironment;

// The probe's log: one "write N" line per write to the terminal, "wait" before each wait.
std::vector<std::string> ReadLog(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct FlushFigures {
  int writes = 0;
  long bytes = 0;
};

FlushFigures WritesSince(const std::vector<std::string>& log, std::size_t from) {
  FlushFigures figures;
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i].starts_with("write ")) {
      ++figures.writes;
      figures.bytes += std::stol(log[i].substr(6));
    }
  }
  return figures;
}

// Waits until the log has grown by at least one write and then stays the same for a moment.
FlushFigures AwaitFlush(Session& s, const std::string& logPath, std::size_t from) {
  s.WaitFor([&] { return WritesSince(ReadLog(logPath), from).writes > 0; }, 5s);
  std::size_t size = 0;
  s.WaitFor(
      [&] {
        std::size_t now = ReadLog(logPath).size();
        bool still = now == size;
        size = now;
        return still;
      },
      300ms);
  s.WaitFor([] { return false; }, 100ms);
  return WritesSince(ReadLog(logPath), from);
}

// What a screen holds as a person sees it: the cells that show something (a glyph that is
// not blank, or a blank in another colour than the screen's main background), their UTF-8
// bytes, and the runs of equal colours among them in reading order.
struct ScreenContent {
  int visibleCells = 0;
  long visibleBytes = 0;
  int colourRuns = 0;
};

ScreenContent Content(const Session& s) {
  ScreenContent content;
  std::map<std::tuple<int, int, int>, int> backgrounds;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      auto bg = s.Cell(row, column).background;
      ++backgrounds[{bg.red, bg.green, bg.blue}];
    }
  }
  std::tuple<int, int, int> main{};
  int most = 0;
  for (const auto& [bg, count] : backgrounds) {
    if (count > most) {
      most = count;
      main = bg;
    }
  }
  bool haveLast = false;
  CellView last;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      CellView cell = s.Cell(row, column);
      bool blank = cell.text.empty() || cell.text == " ";
      auto bg = std::make_tuple(int{cell.background.red}, int{cell.background.green},
                                int{cell.background.blue});
      if (blank && bg == main) continue;
      ++content.visibleCells;
      content.visibleBytes += blank ? 1 : static_cast<long>(cell.text.size());
      if (!haveLast || !(cell.foreground == last.foreground) ||
          !(cell.background == last.background) || cell.blink != last.blink) {
        ++content.colourRuns;
      }
      last = cell;
      haveLast = true;
    }
  }
  return content;
}

// CPU time the process has used, in microseconds (from the scheduler's own count).
long CpuMicroseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = 0;
  in >> nanoseconds;
  return static_cast<long>(nanoseconds / 1000);
}

void Run(bool truecolour) {
  TemporaryDirectory directory;
  std::string logPath = directory.path() + "/writes.log";
  auto environment = TerminalEnvironment(truecolour);
  environment.push_back("WORDVIEW_PROBE_WRITE_LOG=" + logPath);
  Session s(BENCH_PROBE, {}, directory.path(), environment);
  std::printf("\n%s colours\n", truecolour ? "24-bit" : "16");
  if (!s.WaitForText("ready")) {
    std::printf("  the probe did not start\n");
    return;
  }
  FlushFigures start = AwaitFlush(s, logPath, 0);
  ScreenContent startContent = Content(s);
  std::printf(
      "  first screen (256 glyphs x 4 attributes): %ld bytes in %d write(s); %d visible cells, "
      "%ld bytes of them, %d colour runs\n",
      start.bytes, start.writes, startContent.visibleCells, startContent.visibleBytes,
      startContent.colourRuns);

  // Full-screen redraw: a menu screen cleared in a new colour.
  std::size_t from = ReadLog(logPath).size();
  s.Send("M");
  s.WaitForText("Menu round 1");
  FlushFigures menu = AwaitFlush(s, logPath, from);
  ScreenContent menuContent = Content(s);
  int colourChange = truecolour ? 33 : 9;  // "ESC[38;2;r;g;b;48;2;r;g;bm" / "ESC[93;44m"
  double bound =
      1.3 * static_cast<double>(menuContent.visibleBytes) + menuContent.colourRuns * colourChange;
  std::printf(
      "  full redraw of a menu screen: %ld bytes in %d write(s); %d visible cells, %ld "
      "bytes of them, %d colour runs; goal <= %.0f (1.3 x their bytes + %d per run): %s\n",
      menu.bytes, menu.writes, menuContent.visibleCells, menuContent.visibleBytes,
      menuContent.colourRuns, bound, colourChange,
      static_cast<double>(menu.bytes) <= bound ? "met" : "NOT met");

  // One line changed.
  from = ReadLog(logPath).size();
  s.Send("L");
  s.WaitForText("round 2 of the probe run");
  FlushFigures line = AwaitFlush(s, logPath, from);
  // The probe writes the line as 60 cells of another background.
  std::string lineText = "Status line changed, round 2 of the probe run.";
  lineText.resize(60, ' ');
  std::printf(
      "  one-line change (%zu cells): %ld bytes in %d write(s); goal <= %zu + a few "
      "dozen\n",
      lineText.size(), line.bytes, line.writes, lineText.size());

  // A resize there and back: the screen drawn whole from what the program keeps.
  s.Resize(26, 80);
  s.WaitFor([] { return false; }, 200ms);
  from = ReadLog(logPath).size();
  s.Resize(25, 80);
  FlushFigures resize = AwaitFlush(s, logPath, from);
  std::printf("  redraw after a resize: %ld bytes in %d write(s)\n", resize.bytes, resize.writes);

  // Waiting for a key.
  from = ReadLog(logPath).size();
  long before = CpuMicroseconds(s.pid());
  std::this_thread::sleep_for(2s);
  long after = CpuMicroseconds(s.pid());
  FlushFigures idle = WritesSince(ReadLog(logPath), from);
  std::printf("  waiting 2 s for a key: %ld us of CPU, %d write(s)\n", after - before, idle.writes);
  s.Send("Q");
  s.WaitForExit();
}

// Waits until the program has written nothing more for a moment; returns the bytes written
// since `from`.
long SettledOutput(Session& s, std::size_t from) {
  std::size_t size = s.output().size();
  for (int quiet = 0; quiet < 3;) {
    s.WaitFor([] { return false; }, 100ms);
    quiet = s.output().size() == size ? quiet + 1 : 0;
    size = s.output().size();
  }
  return static_cast<long>(s.output().size() - from);
}

// One cell as the figures see it: its glyph's UTF-8 bytes and the SGR parameters of its
// colours as the shortest terminal sequences name them.
struct SeenCell {
  std::string glyph;
  std::string foreground;  // "" for a blank, whose foreground does not show
  std::string background;
  friend bool operator==(const SeenCell&, const SeenCell&) = default;
};

std::string ColourParameter(const CellView& cell, bool foreground, bool truecolour) {
  const auto& rgb = foreground ? cell.foreground : cell.background;
  bool isDefault = foreground ? cell.defaultForeground : cell.defaultBackground;
  if (isDefault) return foreground ? "39" : "49";
  if (truecolour) {
    return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(rgb.red) + ";" +
           std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
  }
  int index = foreground ? cell.foregroundIndex : cell.backgroundIndex;
  int base = foreground ? 30 : 40;
  return std::to_string(index < 8 ? base + index : base + 60 + index - 8);
}

std::vector<SeenCell> SeeScreen(const Session& s, bool truecolour) {
  std::vector<SeenCell> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      CellView cell = s.Cell(row, column);
      SeenCell seen;
      seen.glyph = cell.text.empty() ? " " : cell.text;
      if (seen.glyph != " ") seen.foreground = ColourParameter(cell, true, truecolour);
      seen.background = ColourParameter(cell, false, truecolour);
      cells.push_back(seen);
    }
  }
  return cells;
}

// The bytes a perfect painter would send to draw `cells` where they differ from `shown`: their
// glyphs and, in reading order, the colour changes (only the parts that change).
long DiffCost(const std::vector<SeenCell>& shown, const std::vector<SeenCell>& cells,
              std::string foreground, std::string background) {
  long bytes = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const SeenCell& cell = cells[i];
    bool same = cell.glyph == shown[i].glyph && cell.background == shown[i].background &&
                (cell.glyph == " " || cell.foreground == shown[i].foreground);
    if (same) continue;
    std::string change;
    if (!cell.foreground.empty() && cell.foreground != foreground) change = cell.foreground;
    if (cell.background != background) change += (change.empty() ? "" : ";") + cell.background;
    if (!change.empty()) bytes += static_cast<long>(change.size()) + 3;
    if (!cell.foreground.empty()) foreground = cell.foreground;
    background = cell.background;
    bytes += static_cast<long>(cell.glyph.size());
  }
  return bytes;
}

// The same after one full erase in the background most cells have: the erase, then the cells
// that are not a blank of that background.
long EraseCost(const std::vector<SeenCell>& cells) {
  std::map<std::string, int> counts;
  for (const SeenCell& cell : cells) ++counts[cell.background];
  std::string background;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      most = count;
      background = colour;
    }
  }
  std::vector<SeenCell> erased(cells.size(), SeenCell{" ", "", background});
  long erase = static_cast<long>(std::string("\x1b[0;" + background + "m\x1b[2J").size());
  return erase + DiffCost(erased, cells, "", background);
}

// wordview on a copy of the demo package, a scripted session as a person would go through
// it: the glossary menu, a range asked for at the two range prompts, the viewer's pages,
// back to the menu, the main menu, and out.
void RunDemoSession(bool truecolour) {
  wordview::e2e::DemoCopy demo;
  demo.WriteHandOff(wordview::e2e::HandOffBlock(0, 0, 1));
  Session s(WORDVIEW_BINARY, {}, demo.path(), TerminalEnvironment(truecolour));
  std::printf("\nwordview, a scripted demo session, %s colours\n", truecolour ? "24-bit" : "16");
  std::vector<SeenCell> shown(25 * 80, SeenCell{" ", "", truecolour ? "49" : "49"});
  long total = 0;
  long ideal = 0;
  long idealWithErase = 0;
  std::vector<long> pageWrites;
  int steps = 0;
  auto step = [&](const std::string& keys, bool viewerPage) {
    std::size_t from = s.output().size();
    // wordview writes only to the terminal in this session: its write calls are the screen's.
    long writesBefore = WriteCalls(s.pid());
    if (!keys.empty()) s.Send(keys);
    wordview::e2e::WaitUntilReadingKey(s);
    long sent = SettledOutput(s, from);
    total += sent;
    if (viewerPage) pageWrites.push_back(WriteCalls(s.pid()) - writesBefore);
    std::vector<SeenCell> cells = SeeScreen(s, truecolour);
    long diff = DiffCost(shown, cells, "", "");
    ideal += diff;
    long best = std::min(diff, EraseCost(cells));
    idealWithErase += best;
    std::printf("    screen %d: %ld bytes sent, ideal %ld, with erase %ld\n", steps + 1, sent, diff,
                best);
    shown = cells;
    ++steps;
  };
  auto showing = [&s](const char* text) { return s.ScreenText().find(text) != std::string::npos; };
  step("", false);    // the glossary menu
  step("1", false);   // the first range prompt
  step("u", false);   // a letter typed
  step("\r", false);  // the second prompt
  step("\r", true);   // the first page of the range
  while (!showing("Glossary of computing and typography")) step(" ", true);
  pageWrites.pop_back();  // the last key goes back to the menu
  step("\x05", false);    // Ctrl+E: the main menu
  step("9", false);       // no item: the message line
  long before = CpuMicroseconds(s.pid());
  std::this_thread::sleep_for(2s);
  long idle = CpuMicroseconds(s.pid()) - before;
  s.Send("5");
  s.WaitForExit(5s);
  std::printf(
      "  %d screens: %ld bytes sent; ideal (changed cells and colour changes) %ld; "
      "ideal with a full erase where shorter %ld\n",
      steps, total, ideal, idealWithErase);
  std::printf("  sent / ideal with erase: %.3f (goal <= 1.05)\n",
              static_cast<double>(total) / static_cast<double>(idealWithErase));
  std::printf("  writes per viewer page:");
  for (long writes : pageWrites) std::printf(" %ld", writes);
  std::printf(" (goal 1)\n");
  std::printf("  waiting 2 s for a key at the main menu: %ld us of CPU\n", idle);
}

}  // namespace

int main() {
  std::printf("terminal backend over the probe, 80 x 25 pseudo-terminal\n");
  Run(false);
  Run(true);
  RunDemoSession(false);
  RunDemoSession(true);
  return 0;
}
