#include "tests/harness/session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"

namespace wordview::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the given strings, so those must stay alive and unchanged until execve
// has used them; the null at the end is how execve finds the end of the list.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In a child before it starts the program: the signals whose default the program's tests
// rely on get their default action and none is blocked, however the test run itself was
// started (nohup or a shell's & leave some ignored, and a signal ignored at start rightly
// stays ignored in the program).
void GiveTheSignalsTheirDefaults() {
  for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) {
    signal(signalNumber, SIG_DFL);
  }
  // The signal mask survives execve, so a signal blocked in the test run would stay blocked in the
  // program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The job of the shell stand-in below, for its signal handlers.
volatile sig_atomic_t shellJob = 0;

// The shell's bg (SIGUSR1: the shell takes the terminal's foreground) and fg (SIGUSR2: the
// job gets it back).
void ShellTakesTheForeground(int) {
  tcsetpgrp(STDIN_FILENO, getpgrp());
}
void ShellGivesTheForeground(int) {
  tcsetpgrp(STDIN_FILENO, static_cast<pid_t>(shellJob));
}

// In the child, as a job-control shell does it: starts the program in a process group of
// its own in the foreground, tells the test its process id through `jobPipe`, and ends as
// the program ends (with its exit code, or by its signal).
[[noreturn]] void RunAsShellJob(const int jobPipe[2], const std::string& binary,
                                std::vector<char*>& argv, std::vector<char*>& envp) {
  close(jobPipe[0]);
  pid_t job = fork();
  if (job == 0) {
    close(jobPipe[1]);
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  shellJob = static_cast<sig_atomic_t>(job);
  signal(SIGTTOU, SIG_IGN);  // as a shell: it may change the foreground from behind
  signal(SIGUSR1, ShellTakesTheForeground);
  signal(SIGUSR2, ShellGivesTheForeground);
  [[maybe_unused]] ssize_t n = write(jobPipe[1], &job, sizeof job);
  close(jobPipe[1]);
  int status = 0;
  // Without WUNTRACED a job that merely stops does not end this wait; a handler's interruption
  // just resumes it.
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  // Dying by the same signal lets the test's own waitpid, and so ExitSignal, see what ended the
  // program.
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

// The whole environment of the program, of which only HOME comes from the test run. With
// `truecolour` it holds TERM=xterm-256color and COLORTERM=truecolor, without it TERM=xterm-16color
// and no COLORTERM.
std::vector<std::string> TerminalEnvironment(bool truecolour) {
  std::vector<std::string> environment = {truecolour ? "TERM=xterm-256color" : "TERM=xterm-16color",
                                          "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin"};
  if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
  if (truecolour) environment.push_back("COLORTERM=truecolor");
  return environment;
}

// Throws when the terminal, the pipe or the process cannot be made. What fails later, in the
// child, shows as an exit code instead: 126 when the terminal or the directory cannot be taken,
// 127 when the program cannot be executed.
Session::Session(const std::string& binary, const std::vector<std::string>& args,
                 const std::string& directory, const std::vector<std::string>& environment,
                 int rows, int columns, bool asShellJob)
    : rows_(rows), columns_(columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  // Read before the fork, so these are the settings the program finds, not ones it has made.
  tcgetattr(slave_, &initialSettings_);
  // Programs started later must not inherit the master, since a copy left open would keep the
  // terminal from hanging up when this one is closed.
  fcntl(master_, F_SETFD, FD_CLOEXEC);

  std::vector<std::string> argv = {binary};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envp = environment;
  auto argPointers = CStrings(argv);
  auto envPointers = CStrings(envp);

  int jobPipe[2] = {-1, -1};
  if (asShellJob && pipe(jobPipe) != 0) throw std::runtime_error("pipe");
  child_ = fork();
  if (child_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child_ == 0) {
    GiveTheSignalsTheirDefaults();
    close(master_);
    // Starts a new session with the slave as its controlling terminal and as descriptors 0 to 2;
    // job control and the keys that send signals depend on it.
    if (login_tty(slave_) != 0) _exit(126);
    rlimit noCore{0, 0};  // a signal test must not leave core files behind
    setrlimit(RLIMIT_CORE, &noCore);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    if (asShellJob) RunAsShellJob(jobPipe, binary, argPointers, envPointers);
    execve(binary.c_str(), argPointers.data(), envPointers.data());
    _exit(127);
  }
  pid_ = child_;
  if (asShellJob) {
    close(jobPipe[1]);
    if (read(jobPipe[0], &pid_, sizeof pid_) != static_cast<ssize_t>(sizeof pid_)) pid_ = child_;
    close(jobPipe[0]);
  }
  // The slave stays open here too, so that its settings and its unread input can be read
  // at any time, also after the program has ended.
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Pump reads until nothing is left and Send writes until the queue is full; both need EAGAIN
  // there rather than a call that blocks.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

  terminal_ = std::make_unique<TerminalEmulator>(rows, columns);
  // The emulator's answers to queries go back to the program as the terminal would send.
  terminal_->AnswerWith([this](std::string_view bytes) {
    [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
  });
}

void Session::EnableAlternateScreen() {
  terminal_->EnableAlternateScreen();
}

Session::~Session() {
  if (!exited_) {
    kill(pid_, SIGKILL);
    kill(child_, SIGKILL);
    Reap(true);
  }
  close(master_);
  close(slave_);
}

// Waits up to `timeout` for the first output, then takes all that is there without waiting
// further. output_ keeps the raw bytes, also in Latin-1 mode.
void Session::Pump(std::chrono::milliseconds timeout) {
  pollfd fd{master_, POLLIN, 0};
  int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
  if (ready > 0 && (fd.revents & POLLIN)) {
    char buffer[8192];
    for (;;) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
      if (latin1_) {
        // Each byte is its ISO-8859-1 character, which the emulator is given in UTF-8.
        std::string utf8;
        for (ssize_t i = 0; i < n; ++i) {
          auto byte = static_cast<unsigned char>(buffer[i]);
          if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
          } else {
            // For example 0xE9 (é) becomes 0xC3, from 0xC0 | 3, and 0xA9, from 0x80 | 0x29.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
          }
        }
        terminal_->Take(utf8);
      } else {
        terminal_->Take(std::string_view(buffer, static_cast<std::size_t>(n)));
      }
    }
  }
  if (!exited_) Reap(false);
}

// With WNOHANG waitpid gives 0 while the child runs, which changes nothing here. status_ means
// something only once exited_ is set.
void Session::Reap(bool wait) {
  int status = 0;
  pid_t done = waitpid(child_, &status, wait ? 0 : WNOHANG);
  if (done == child_) {
    exited_ = true;
    status_ = status;
  }
}

// The condition is tested at least once, even with a timeout of zero, and always after a fresh
// pump.
bool Session::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    Pump(0ms);
    if (condition()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return false;
    // The wait is cut into slices because the program's end does not wake the poll while the slave
    // is open here. A quiet wait of 120 ms pumps for about 50, 50 and 20 ms.
    Pump(std::min(left, std::chrono::milliseconds(50)));
  }
}

// Rows are joined by line breaks, so a text that wraps from one row to the next is not found.
bool Session::WaitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return ScreenText().find(text) != std::string::npos; }, timeout);
}

bool Session::WaitForExit(std::chrono::milliseconds timeout) {
  bool ended = WaitFor([&] { return exited_; }, timeout);
  if (ended) Pump(0ms);  // what was still on its way
  return ended;
}

void Session::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // The terminal's input is full: read what the program writes until it takes more.
      pollfd fd{master_, POLLIN | POLLOUT, 0};
      // A program stuck writing its own output would not get to its input; taking that output lets
      // both go on.
      if (poll(&fd, 1, 10) > 0 && (fd.revents & POLLIN)) Pump(0ms);
      // The open slave keeps the terminal alive after the program's end, so a full queue would
      // stay full and only this check ends the loop.
      if (!exited_) Reap(false);
      if (exited_) return;
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Gives the start of the last look that found the condition false, a time before which it was not
// yet seen to hold. With looks at 0, 5 and 10 ms, the third succeeding, the answer is 5 ms. If the
// first look succeeds it is the caller's `notYet`; on timeout there is none.
std::optional<Clock::time_point> LastSeenNotYet(Session& session,
                                                const std::function<bool()>& condition,
                                                Clock::time_point notYet,
                                                std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // Taken before the look, so that the time returned is never later than the state it speaks
    // for.
    const Clock::time_point looking = Clock::now();
    if (session.WaitFor(condition, 0ms)) return notYet;  // what has arrived, looked at once
    if (looking >= deadline) return std::nullopt;
    notYet = looking;
    session.Pause(5ms);
  }
}

// Pump returns as soon as output has come, so the time left is worked out anew until the whole
// pause is over. The program's output is drained meanwhile.
void Session::Pause(std::chrono::milliseconds pause) {
  auto end = Clock::now() + pause;
  for (auto left = pause; left > 0ms;
       left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now())) {
    Pump(left);
  }
}

void Session::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator changes first, so that what the program redraws on SIGWINCH lands on a grid of
  // the new size.
  terminal_->Resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

// Changes only the size the kernel reports; the emulator and the rows and columns read here keep
// theirs, unlike in Resize.
void Session::ReportSize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void Session::Signal(int signalNumber) {
  kill(pid_, signalNumber);
}

// Rows and columns count from 1. An empty cell reads as a space, so gaps and trailing blanks stay;
// a glyph may take several bytes, so an offset in the text need not be a column.
std::string Session::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) {
    std::string glyph = Cell(row, column).text;
    text += glyph.empty() ? " " : glyph;
  }
  return text;
}

std::string Session::ScreenText() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + '\n';
  return text;
}

CellView Session::Cell(int row, int column) const {
  const VTermScreenCell cell = terminal_->RawCell(row, column);
  CellView view;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(view.text, cell.chars[i]);
  }
  view.defaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  view.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  // libvterm marks a default colour apart from its kind, so a default may also count as indexed;
  // the index is set only for colours the program chose from the palette.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !view.defaultForeground) {
    view.foregroundIndex = cell.fg.indexed.idx;
  }
  if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !view.defaultBackground) {
    view.backgroundIndex = cell.bg.indexed.idx;
  }
  // A colour's rgb fields hold only when it is of that kind, hence the conversion. Reverse is
  // reported as an attribute and the two colours are not swapped for it.
  const VTermColor fg = terminal_->InRgb(cell.fg);
  const VTermColor bg = terminal_->InRgb(cell.bg);
  view.foreground = Rgb{fg.rgb.red, fg.rgb.green, fg.rgb.blue};
  view.background = Rgb{bg.rgb.red, bg.rgb.green, bg.rgb.blue};
  view.blink = cell.attrs.blink;
  view.bold = cell.attrs.bold;
  view.reverse = cell.attrs.reverse;
  return view;
}

CursorView Session::Cursor() const {
  const ScreenPosition position = terminal_->Cursor();
  CursorView view;
  view.row = position.row;
  view.column = position.column;
  view.visible = terminal_->cursorVisible;
  view.shape = terminal_->cursorShape;
  view.blinking = terminal_->cursorBlinking;
  return view;
}

termios Session::CurrentSettings() const {
  termios settings{};
  tcgetattr(slave_, &settings);
  return settings;
}

bool Session::MoveJob(bool toForeground) {
  kill(child_, toForeground ? SIGUSR2 : SIGUSR1);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if ((tcgetpgrp(master_) == pid_) == toForeground) return true;
    Pause(std::chrono::milliseconds(10));
  }
  return false;
}

void Session::DiscardUnreadInput() {
  // On the slave side the input queue is what was typed and the program has not yet read.
  tcflush(slave_, TCIFLUSH);
}

int Session::UnreadInput() const {
  int count = 0;
  ioctl(slave_, FIONREAD, &count);
  return count;
}

bool Session::Stopped() const {
  std::string stat = ReadProcessFile("/proc/" + std::to_string(pid_) + "/stat");
  // The command name stands in parentheses and may itself hold spaces or parentheses, so the last
  // one counts: in "12 (a) b) T 1" it is at index 8 and the state at 10. A process that is gone
  // gives an empty text and so false.
  auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

// The colon keeps a name from matching a longer one. For "VmRSS", a line "VmRSS:   1234 kB" gives
// 1234, as stol skips the blanks and stops before the unit; -1 means no such line or no such
// process.
long Session::MemoryKb(const char* field) const {
  std::istringstream in(ReadProcessFile("/proc/" + std::to_string(pid_) + "/status"));
  std::string name = std::string(field) + ":";
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(name)) return std::stol(line.substr(name.size()));
  }
  return -1;
}

// -1 stands both for a program still running and for one ended by a signal; ExitSignal tells the
// latter apart.
int Session::ExitCode() const {
  return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int Session::ExitSignal() const {
  return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

// Output and errors share one pipe and so come back as one text. There is no time limit: the
// reading goes on until every process holding the write end has closed it.
PlainRun RunWithoutTerminal(const std::string& binary, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> argv = {binary};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envp = environment;
  auto argPointers = CStrings(argv);
  auto envPointers = CStrings(envp);
  pid_t pid = fork();
  if (pid == 0) {
    GiveTheSignalsTheirDefaults();
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    setsid();  // no controlling terminal either
    execve(binary.c_str(), argPointers.data(), envPointers.data());
    _exit(127);
  }
  // While this copy were open, the read below would never reach the end.
  close(pipeFds[1]);
  PlainRun run;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  // Waited for only after reading, since a program that fills the pipe cannot end until someone
  // empties it.
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Compared field by field, as padding bytes inside the structure could differ between equal
// settings.
bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Read in pieces until the end, because files under /proc report no useful size beforehand. A file
// that cannot be opened gives an empty text, which Stopped and MemoryKb rely on.
std::string ReadProcessFile(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(fd);
  return text;
}

}  // namespace wordview::e2e
