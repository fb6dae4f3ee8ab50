// End-to-end test sessions: a program started in a pseudo-terminal, its output read by a
// terminal emulator (libvterm), so that a test sees what a person would see — the glyphs,
// the colours, the cursor — and types as a terminal sends keys. Waiting is done by polling
// the emulated screen against a deadline, never by fixed sleeps.
//
//   Session s(binary, {}, directory, TerminalEnvironment(true));
//   ASSERT_TRUE(s.WaitFor([&] { return s.RowText(1).find("Menu") != std::string::npos; }));
//   s.Send("\x12");
//   EXPECT_EQ(s.Cell(3, 10).background, (Rgb{0, 0, 170}));
//   ASSERT_TRUE(s.WaitForExit());
//   EXPECT_EQ(s.ExitCode(), 0);
#ifndef WORDVIEW_TESTS_HARNESS_SESSION_H_
#define WORDVIEW_TESTS_HARNESS_SESSION_H_

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/temp_dir.h"
#include "testing/terminal_emulator.h"

namespace wordview::e2e {

using namespace std::chrono_literals;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One cell of the emulated screen.
struct CellView {
  std::string text;  // the glyph as UTF-8 ("" for an empty cell)
  Rgb foreground;    // as shown, palette colours resolved to RGB
  Rgb background;
  int foregroundIndex = -1;  // the palette index (0-15 for the ANSI colours), -1 for RGB
  int backgroundIndex = -1;  // or the terminal's default colour
  bool defaultForeground = false;
  bool defaultBackground = false;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
};

// The emulator's cursor.
struct CursorView {
  int row = 1;  // 1-based
  int column = 1;
  bool visible = true;
  int shape = 0;  // 1 block, 2 underline, 3 bar (libvterm's numbering); 0 before any change
  bool blinking = true;
};

// The environment of a terminal a person would use: LANG=C.UTF-8, a PATH, and either
// TERM=xterm-256color with COLORTERM=truecolor (24-bit colour) or TERM=xterm-16color (the 16
// ANSI colours).
std::vector<std::string> TerminalEnvironment(bool truecolour);

class Session {
 public:
  // Starts `binary` with `args` in `directory`, with exactly `environment` ("NAME=value"),
  // on a pseudo-terminal of `rows` x `columns` that is its controlling terminal. As a shell
  // job, the program runs as a job-control shell starts it: in its own foreground process
  // group below a parent in the same session, where a stop signal stops it (a group with no
  // such parent is orphaned, and the kernel drops stops sent to it).
  Session(const std::string& binary, const std::vector<std::string>& args,
          const std::string& directory, const std::vector<std::string>& environment, int rows = 25,
          int columns = 80, bool asShellJob = false);
  // Kills the program if it still runs.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Reads output until `condition` holds (true) or the deadline passes (false).
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
  // Waits until some row of the screen contains `text` (UTF-8).
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Waits for the program to end, reading its output to the end.
  bool WaitForExit(std::chrono::milliseconds timeout = 5s);

  // Makes the terminal one whose character set is ISO-8859-1 (Latin-1), as in a Latin-1
  // locale: every byte the program writes is one character. Call before the first wait.
  void DecodeAsLatin1() { latin1_ = true; }
  // Gives the terminal an alternate screen, as xterm has (by default the emulator has none,
  // and draws everything on its one screen). Call before the first wait.
  void EnableAlternateScreen();
  // Whether the alternate screen is the one shown.
  bool OnAlternateScreen() const { return terminal_->alternateShown; }

  // Sends bytes as typed on the terminal (reading the program's output while it waits).
  void Send(std::string_view bytes);
  // Lets time pass, reading output: the pause of a slow link inside a key's bytes.
  void Pause(std::chrono::milliseconds pause);
  // Changes the terminal's size (the program gets SIGWINCH).
  void Resize(int rows, int columns);
  // Makes the terminal report a size without changing what the emulator holds (the program
  // gets SIGWINCH): a serial line or a pseudo-terminal nobody sized reports 0 x 0.
  void ReportSize(int rows, int columns);
  // Sends a signal to the program.
  void Signal(int signalNumber);
  // Of a shell job: the shell stand-in takes the terminal's foreground (the shell at its
  // prompt after a stop, or after bg), or gives it back to the program (fg); true once done.
  bool MoveJob(bool toForeground);
  // Throws away what was typed and not read, as a shell reading its line does.
  void DiscardUnreadInput();

  // The screen: rows and columns are 1-based.
  std::string RowText(int row) const;  // every column, empty cells as spaces
  std::string ScreenText() const;      // all rows, each ended by '\n'
  CellView Cell(int row, int column) const;
  CursorView Cursor() const;
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Bells rung and the window title set, as the emulator saw them.
  int bells() const { return terminal_->bells; }
  const std::string& title() const { return terminal_->title; }

  // Every byte the program wrote to the terminal so far.
  const std::string& output() const { return output_; }

  // The terminal's settings as the program found them, and as they are now.
  const termios& initialSettings() const { return initialSettings_; }
  termios CurrentSettings() const;
  // Bytes typed that the program has not read yet.
  int UnreadInput() const;

  bool exited() const { return exited_; }
  // Stopped by a signal, by what /proc tells of the program.
  bool Stopped() const;
  // The program's resident memory and its high-water mark, in kB, from /proc.
  long MemoryKb(const char* field) const;
  // The exit code, or -1 when the program was ended by a signal.
  int ExitCode() const;
  // The signal that ended the program, or 0.
  int ExitSignal() const;
  pid_t pid() const { return pid_; }

 private:
  // Reads what the program wrote within `timeout`, and notes its end.
  void Pump(std::chrono::milliseconds timeout);
  void Reap(bool wait);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;    // the program
  pid_t child_ = -1;  // the process this one waits for: the program, or the shell stand-in
  bool exited_ = false;
  int status_ = 0;
  int rows_;
  int columns_;
  std::unique_ptr<TerminalEmulator> terminal_;
  termios initialSettings_{};
  std::string output_;
  bool latin1_ = false;
};

// Starts `binary` with standard input from /dev/null and standard output and error into a
// pipe: no terminal at all.
struct PlainRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};
PlainRun RunWithoutTerminal(const std::string& binary, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment);

// Waits up to `timeout` for `condition`, which did not hold at `notYet`, and gives the last
// moment it was seen not to hold: it came true on the screen after that moment, however late
// this process, held up on a busy machine, came to look. A time measured from there to a later
// change is never shorter than the program's own; nothing when the condition never came.
std::optional<std::chrono::steady_clock::time_point> LastSeenNotYet(
    Session& session, const std::function<bool()>& condition,
    std::chrono::steady_clock::time_point notYet, std::chrono::milliseconds timeout);

// A fresh directory for one test, removed with everything in it afterwards.
using TemporaryDirectory = ::wordview::TempDir;

// Two settings are the same in every field that matters to a person at the terminal (what
// `stty -g` shows).
bool SameSettings(const termios& a, const termios& b);

// The text of a file under /proc, or what of it could be read: empty when the process is
// gone, even when it ends between the open and the read (which a stream would throw on).
std::string ReadProcessFile(const std::string& path);

}  // namespace wordview::e2e

#endif  // WORDVIEW_TESTS_HARNESS_SESSION_H_
