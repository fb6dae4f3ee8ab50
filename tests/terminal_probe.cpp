// A small program for the end-to-end tests and the benchmark of the terminal backend: it
// draws every character code in several attributes, a text full of control bytes, and
// echoes the codes of each key it receives, all through the Terminal alone.
//
// Keys with a meaning of their own:
//   Q  end as wordview ends (flush, restore, exit 0)
//   Z  stop reading keys for a minute (keys typed now stay unread)
//   M  a new menu-like screen: cleared in another colour, a panel with items
//   L  one line of the menu screen changed
// M and L are not echoed, so that the flush after them holds their change alone.
//
// With an argument, EINTR, EAGAIN or EIO, the first read of the keys fails with that error
// (the keys stay there to be read). A failure of the terminal ends the probe as wordview
// ends on one: the terminal restored, the error's code and text on standard error, exit 3.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/terminal/terminal.h"

#ifdef WORDVIEW_PROBE_COUNTS_WRITES
// The benchmark's build: every write to the terminal is logged with its size, and each wait
// for a key is marked, so that writes can be told apart flush by flush.
extern "C" ssize_t __real_write(int fd, const void* bytes, size_t length);

namespace {
int WriteLog() {
  static const int fd = [] {
    const char* path = std::getenv("WORDVIEW_PROBE_WRITE_LOG");
    return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
  }();
  return fd;
}
void Log(const std::string& line) {
  if (WriteLog() >= 0) __real_write(WriteLog(), line.data(), line.size());
}
}  // namespace

extern "C" ssize_t __wrap_write(int fd, const void* bytes, size_t length) {
  ssize_t n = __real_write(fd, bytes, length);
  if (fd == STDOUT_FILENO) Log("write " + std::to_string(n) + "\n");
  return n;
}
#define MARK_WAIT() Log("wait\n")
#else
#define MARK_WAIT()
#endif

namespace {

using wordview::ScreenPosition;
using wordview::Terminal;
using wordview::TerminalModes;

// The attributes the glyph table is drawn in: light grey on black, yellow on blue, blinking
// bright white on red, black on light grey.
constexpr std::uint8_t kGlyphAttributes[] = {0x07, 0x1E, 0xCF, 0x70};

void WriteText(Terminal& t, int row, int column, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    t.WriteCell({row, column + static_cast<int>(i)}, static_cast<std::uint8_t>(text[i]), attr);
  }
}

void DrawStart(Terminal& t) {
  t.SetBorderColour(2);  // green around the 80 x 25 cells on a larger terminal
  t.SetConsoleColours(15, 1);
  t.SetConsolePosition({1, 1});
  t.ConsoleWrite("terminal probe");
  // Rows 2-17: codes 0-255, 64 a row, in each of the four attributes.
  for (int a = 0; a < 4; ++a) {
    for (int code = 0; code < 256; ++code) {
      t.WriteCell({2 + a * 4 + code / 64, 1 + code % 64}, static_cast<std::uint8_t>(code),
                  kGlyphAttributes[a]);
    }
  }
  // Row 18: the 16 foregrounds on black, the 8 backgrounds under bright white, and the 16
  // foregrounds blinking on light grey.
  for (int c = 0; c < 16; ++c) t.WriteCell({18, 1 + c}, 'F', static_cast<std::uint8_t>(c));
  for (int b = 0; b < 8; ++b)
    t.WriteCell({18, 17 + b}, 'B', static_cast<std::uint8_t>(b << 4 | 15));
  for (int c = 0; c < 16; ++c) {
    t.WriteCell({18, 25 + c}, 'K', static_cast<std::uint8_t>(0x80 | 0x70 | c));
  }
  // Row 19: a text that would clear the screen, ring the bell, set the window title and
  // start a CSI sequence if it reached the terminal unmapped.
  t.SetConsoleColours(14, 0);
  t.SetConsolePosition({19, 1});
  t.ConsoleWrite(
      std::string("data:\x1b[2J\x9b"
                  "31m\x07\x1b]0;owned\x07"
                  "end"));
  t.SetConsoleColours(7, 0);
  t.SetConsolePosition({21, 1});
  t.ShowCursor(6, 7);
  // The screen goes out before "ready" does, so that a test that sees "ready" sees it all:
  // the painter may send the rows of one flush in any order.
  t.Flush();
  WriteText(t, 24, 1, "ready", 0x0A);
}

void DrawMenu(Terminal& t, int round) {
  int background = round % 2 == 0 ? 1 : 3;
  t.SetConsoleColours(15, background);
  t.ClearScreen();
  t.HideCursor();
  auto panel = static_cast<std::uint8_t>(0x70);
  auto frame = static_cast<std::uint8_t>(background << 4 | 14);
  std::string top = "\xC9" + std::string(38, '\xCD') + "\xBB";
  std::string side = "\xBA" + std::string(38, ' ') + "\xBA";
  std::string bottom = "\xC8" + std::string(38, '\xCD') + "\xBC";
  WriteText(t, 6, 20, top, frame);
  for (int row = 7; row <= 15; ++row) WriteText(t, row, 20, side, frame);
  WriteText(t, 16, 20, bottom, frame);
  WriteText(t, 4, 30, "Menu round " + std::to_string(round),
            static_cast<std::uint8_t>(background << 4 | 15));
  const char* items[] = {"1  Look at a range of words", "2  Look at all the words",
                         "3  Print all the words", "4  Back to the main menu"};
  for (int i = 0; i < 4; ++i) WriteText(t, 8 + 2 * i, 24, items[i], panel);
  WriteText(t, 22, 10, "Press the number of your choice.",
            static_cast<std::uint8_t>(background << 4 | 11));
}

void ChangeLine(Terminal& t, int round) {
  std::string text = "Status line changed, round " + std::to_string(round) + " of the probe run.";
  text.resize(60, ' ');
  WriteText(t, 22, 10, text, 0x1B);
}

void EchoKey(Terminal& t, int count, const std::string& key) {
  std::string line = "key " + std::to_string(count) + ":";
  for (char c : key) line += " " + std::to_string(static_cast<unsigned char>(c));
  line.resize(80, ' ');
  WriteText(t, 20, 1, line, 0x07);
}

void Sleep(int seconds) {
  timespec left{seconds, 0};
  while (nanosleep(&left, &left) != 0) {
  }
}

// The errno value named `name` for the first read to fail with, or 0 for none.
int FirstReadError(const char* name) {
  struct Named {
    const char* name;
    int error;
  };
  for (Named named : {Named{"EINTR", EINTR}, Named{"EAGAIN", EAGAIN}, Named{"EIO", EIO}}) {
    if (std::strcmp(name, named.name) == 0) return named.error;
  }
  return 0;
}

// The keys read, the first read failing with `error` and taking nothing.
TerminalModes FailingFirstRead(int error) {
  TerminalModes modes;
  modes.readInput = [error, failed = false](int fd, void* bytes, size_t size) mutable {
    if (failed) return read(fd, bytes, size);
    failed = true;
    errno = error;
    return ssize_t{-1};
  };
  return modes;
}

void EchoKeys(Terminal& t) {
  int count = 0;
  int round = 0;
  for (;;) {
    MARK_WAIT();
    std::string key = t.WaitForKey();
    ++count;
    if (key != "M" && key != "L") EchoKey(t, count, key);
    if (key == "Q") break;
    if (key == "Z") {
      WriteText(t, 23, 1, "sleeping", 0x07);
      t.Flush();
      Sleep(60);
    } else if (key == "M") {
      DrawMenu(t, ++round);
    } else if (key == "L") {
      ChangeLine(t, ++round);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int readError = argc > 1 ? FirstReadError(argv[1]) : 0;
  if (argc > 2 || (argc == 2 && readError == 0)) {
    std::cerr << "usage: terminal_probe [EINTR|EAGAIN|EIO]\n";
    return 2;
  }
  std::string error;
  const char* colours = std::getenv("WORDVIEW_COLOURS");
  auto choice = wordview::ColourChoiceNamed(colours != nullptr ? colours : "auto");
  std::unique_ptr<Terminal> terminal =
      Terminal::Open(choice.value_or(wordview::ColourChoice::kAuto), wordview::CodePage(), false,
                     error, readError != 0 ? FailingFirstRead(readError) : TerminalModes{});
  if (!terminal) {
    std::cerr << error << '\n';
    return 2;
  }
  Terminal& t = *terminal;
  DrawStart(t);
  try {
    EchoKeys(t);
  } catch (const wordview::PlatformError& failure) {
    t.Restore();
    std::cerr << "error " << failure.code() << ": " << failure.what() << '\n';
    return 3;
  }
  t.Flush();
  t.Restore();
  if (std::string note = t.AfterwardsNote(); !note.empty()) std::cerr << note << '\n';
  return 0;
}
