// The painter side by side with ncurses: the same screens (a menu whose mark moves from item
// to item and then gives way to the next screen, the pages of a viewer, a wake-up inside a
// timed wait) drawn by wordview's painter and by an ncurses program that puts every cell of
// each screen into its window and refreshes, both writing to /dev/null for an xterm in 16
// colours and UTF-8. The wait is set beside a bare nanosleep loop.
// Run it with `make bench-painter`, or: build/bench/painter_bench [ROUNDS]
#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "platform/cp437.h"
#include "platform/screen_model.h"
#include "platform/terminal/painter.h"

namespace {

using wordview::ScreenModel;
using wordview::ScreenPosition;
using wordview::ScreenSnapshot;

void Text(ScreenModel& model, int row, int column, const std::string& text,
          std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= 80; ++i) {
    model.WriteCell(ScreenPosition{row, column + static_cast<int>(i)},
                    static_cast<std::uint8_t>(text[i]), attribute);
  }
}

void Box(ScreenModel& model, int top, int left, int bottom, int right, std::uint8_t attribute) {
  for (int column = left + 1; column < right; ++column) {
    model.WriteCell({top, column}, 205, attribute);
    model.WriteCell({bottom, column}, 205, attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    model.WriteCell({row, left}, 186, attribute);
    model.WriteCell({row, right}, 186, attribute);
    for (int column = left + 1; column < right; ++column)
      model.WriteCell({row, column}, ' ', attribute);
  }
  model.WriteCell({top, left}, 201, attribute);
  model.WriteCell({top, right}, 187, attribute);
  model.WriteCell({bottom, left}, 200, attribute);
  model.WriteCell({bottom, right}, 188, attribute);
}

// A menu screen of `items` items in a box, item `marked` shown marked.
ScreenSnapshot MenuScreen(int screen, int items, int marked) {
  ScreenModel model;
  model.SetConsoleColours(15, screen % 2 == 0 ? 1 : 3);
  model.ClearScreen();
  Text(model, 1, 1, std::string(80, ' '), 0x70);
  Text(model, 1, 3, screen % 2 == 0 ? "Glossary of computing and typography" : "Main menu", 0x70);
  Box(model, 4, 15, 6 + items, 65, screen % 2 == 0 ? 0x1E : 0x3F);
  for (int item = 1; item <= items; ++item) {
    std::string label = " " + std::to_string(item % 10) + "  Collection range, letters " +
                        std::string(1, static_cast<char>('A' + item)) + " to " +
                        std::string(1, static_cast<char>('C' + item));
    label.resize(46, ' ');
    std::uint8_t attribute = item == marked ? 0x4F : (screen % 2 == 0 ? 0x1F : 0x30);
    Text(model, 5 + item, 17, label, attribute);
  }
  Text(model, 25, 1, std::string(80, ' '), 0x70);
  Text(model, 25, 2, "Choose an item with its number or the arrows, then Enter.  Esc: back", 0x70);
  return model.state();
}

// The viewer's pages: 23 lines of the demo's text under a title and above a hint line.
std::vector<ScreenSnapshot> ViewerPages(const std::string& text, int pages) {
  std::vector<ScreenSnapshot> frames;
  std::size_t at = 0;
  for (int page = 0; page < pages; ++page) {
    ScreenModel model;
    model.SetConsoleColours(7, 0);
    model.ClearScreen();
    Text(model, 1, 1, std::string(80, ' '), 0x1F);
    Text(model, 1, 3, "ENTRY " + std::to_string(page + 1), 0x1F);
    for (int row = 2; row <= 24; ++row) {
      if (at + 78 > text.size()) at = 0;
      std::string line = text.substr(at, 78);
      at += 78;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      Text(model, row, 2, line, 0x07);
    }
    Text(model, 25, 1, std::string(80, ' '), 0x70);
    Text(model, 25, 2, "PgDn next page   PgUp previous page   Esc back", 0x70);
    frames.push_back(model.state());
  }
  return frames;
}

class DevNull {
 public:
  DevNull() : fd_(open("/dev/null", O_WRONLY)) {}
  ~DevNull() { close(fd_); }
  void Write(const std::string& bytes) {
    if (!bytes.empty() && write(fd_, bytes.data(), bytes.size()) < 0) std::abort();
  }

 private:
  int fd_;
};

// wordview's painter, as the terminal backend drives it: one Paint and one write a frame.
class OursSide {
 public:
  OursSide() : painter_(wordview::ColourMode::kAnsi16) {}
  void Draw(const ScreenSnapshot& frame) {
    out_.clear();
    painter_.Paint(frame, 25, 80, out_);
    bytes_ += static_cast<long>(out_.size());
    devNull_.Write(out_);
  }
  long bytes() const { return bytes_; }

 private:
  wordview::Painter painter_;
  std::string out_;
  DevNull devNull_;
  long bytes_ = 0;
};

// An ncurses program drawing the same cells: every cell of the frame into stdscr, then a
// refresh, which sends what differs from what it last sent.
class CursesSide {
 public:
  CursesSide() {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    output_ = std::fopen("/dev/null", "w");
    input_ = std::fopen("/dev/null", "r");
    screen_ = newterm("xterm", output_, input_);
    set_term(screen_);
    start_color();
    // The PC's colour order to ANSI's.
    constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int attribute = 0; attribute < 256; ++attribute) {
      short foreground = static_cast<short>(kAnsi[attribute & 7] + ((attribute & 8) ? 8 : 0));
      if (COLORS < 16) foreground = kAnsi[attribute & 7];
      init_pair(static_cast<short>(attribute + 1), foreground, kAnsi[(attribute >> 4) & 7]);
    }
    const auto& glyphs = wordview::Cp437Glyphs();
    for (int code = 0; code < 256; ++code) {
      wchar_t glyph[2] = {static_cast<wchar_t>(code == 0 || code == 255 ? U' ' : glyphs[code]), 0};
      setcchar(&glyphs_[code], glyph, A_NORMAL, 0, nullptr);
    }
  }
  ~CursesSide() {
    endwin();
    delscreen(screen_);
    std::fclose(output_);
    std::fclose(input_);
  }
  void Draw(const ScreenSnapshot& frame) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const wordview::ScreenCell& cell = frame.At(row, column);
        cchar_t shown = glyphs_[cell.character];
        shown.attr = (cell.attribute & 0x80) ? A_BLINK : A_NORMAL;
        setcchar(&shown, shown.chars, shown.attr, static_cast<short>((cell.attribute & 0x7F) + 1),
                 nullptr);
        mvadd_wch(row - 1, column - 1, &shown);
      }
    }
    if (frame.cursorShown) {
      curs_set(1);
      move(frame.visibleCursor.row - 1, frame.visibleCursor.column - 1);
    } else {
      curs_set(0);
    }
    refresh();
  }

 private:
  FILE* output_ = nullptr;
  FILE* input_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::array<cchar_t, 256> glyphs_{};
};

void Sleep(long nanoseconds) {
  timespec pause{0, nanoseconds};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  using wordview::bench::Measure;
  using wordview::bench::SideBySide;
  using wordview::bench::Timed;
  int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
  std::setlocale(LC_ALL, "C.UTF-8");
  std::ifstream in(WORDVIEW_DEMO_DIR "/DTEXT.DAT", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() < 2000) {
    std::fprintf(stderr, "painter_bench: cannot read the demo's text file\n");
    return 1;
  }

  // A menu of ten items: the mark goes down and up again, then the next screen comes.
  std::vector<ScreenSnapshot> menu;
  for (int screen = 0; screen < 4; ++screen) {
    for (int marked = 1; marked <= 10; ++marked) menu.push_back(MenuScreen(screen, 10, marked));
    for (int marked = 9; marked >= 2; --marked) menu.push_back(MenuScreen(screen, 10, marked));
  }
  std::vector<ScreenSnapshot> pages = ViewerPages(text, 40);

  OursSide ours;
  CursesSide curses;
  std::printf("painter side by side, per screen (%d rounds), xterm, 16 colours, UTF-8\n", rounds);
  auto both = [&](const char* figure, const std::vector<ScreenSnapshot>& frames) {
    long oursBefore = ours.bytes();
    SideBySide(figure, "ncurses", rounds, static_cast<double>(frames.size()),
               Timed(Measure::kProcessCpu,
                     [&] {
                       for (const ScreenSnapshot& frame : frames) ours.Draw(frame);
                     }),
               Timed(Measure::kProcessCpu, [&] {
                 for (const ScreenSnapshot& frame : frames) curses.Draw(frame);
               }));
    std::printf("    wordview sends %.0f bytes a screen\n",
                static_cast<double>(ours.bytes() - oursBefore) /
                    (static_cast<double>(frames.size()) * (rounds + 1)));
  };
  both("menu choice: key to complete screen", menu);
  both("viewer page turn", pages);

  // A wake-up inside a timed wait: the screen is flushed (unchanged) and the program sleeps
  // for one step of 1 ms again.
  constexpr int kWakeUps = 200;
  const ScreenSnapshot& still = pages.front();
  ours.Draw(still);
  SideBySide("CPU per wake-up inside a timed wait", "a bare nanosleep loop", rounds, kWakeUps,
             Timed(Measure::kProcessCpu,
                   [&] {
                     for (int i = 0; i < kWakeUps; ++i) {
                       ours.Draw(still);
                       Sleep(1000000);
                     }
                   }),
             Timed(Measure::kProcessCpu, [&] {
               for (int i = 0; i < kWakeUps; ++i) Sleep(1000000);
             }));
  return 0;
}
