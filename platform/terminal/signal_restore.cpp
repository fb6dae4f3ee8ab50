#include "platform/terminal/signal_restore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wordview {

namespace {

// Everything a signal handler reads. Written once before the handlers go in; see the header.
struct SignalRestoreRecord {
  termios original{};
  termios raw{};
  int input = -1;
  int output = -1;
  char leave[64] = {};
  std::size_t leaveLength = 0;
  char enter[32] = {};
  std::size_t enterLength = 0;
  int wakePipe = -1;
};

SignalRestoreRecord record;  // the backend's one process-wide record

// Set while the program runs, unlike the record: a single word a handler reads whole.
static_assert(sizeof(pid_t) <= sizeof(sig_atomic_t));
volatile sig_atomic_t commandGroup = 0;

// The signals whose default action ends the process, other than the crashes below.
constexpr int kEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
                                  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
// The ones the program's own faults raise: handled even where they were being ignored.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS};
// The stops that come from outside (the terminal's suspend key reaches the program as a key).
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void WriteAllSafely(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Only async-signal-safe calls from here on.

// Whether the terminal is this program's to put back: not while another process group has
// its foreground (a job sent to the background, which gave the terminal back when it stopped,
// or never took it), since the shell or job in front owns its settings, screen and keys then.
bool TerminalIsOurs() {
  pid_t foreground = tcgetpgrp(record.input);
  return foreground < 0 || foreground == getpgrp();
}

void PutTerminalBack() {
  if (!TerminalIsOurs()) return;
  WriteAllSafely(record.output, record.leave, record.leaveLength);
  tcsetattr(record.input, TCSANOW, &record.original);
  tcflush(record.input, TCIFLUSH);
}

void RestoreAndRaiseAgain(int signalNumber) {
  int savedErrno = errno;
  // A print job's command goes first, before it can hand on the part of the job it got.
  if (pid_t group = commandGroup; group > 0) kill(-group, SIGKILL);
  PutTerminalBack();
  // SA_RESETHAND has put the default action back: the signal, raised again, ends the
  // process as soon as this handler returns.
  raise(signalNumber);
  errno = savedErrno;
}

// Continued (after a stop of any kind): raw mode again and the whole screen drawn anew, but
// only in the foreground; continued in the background the program stops again as soon as
// it reads a key, and takes the terminal at the next continue.
void TakeTerminalAgain(int) {
  int savedErrno = errno;
  if (tcgetpgrp(record.input) == getpgrp()) {
    tcsetattr(record.input, TCSANOW, &record.raw);
    WriteAllSafely(record.output, record.enter, record.enterLength);
    char byte = 'c';
    [[maybe_unused]] ssize_t n = write(record.wakePipe, &byte, 1);
  }
  errno = savedErrno;
}

void RestoreAndStop(int signalNumber) {
  int savedErrno = errno;
  // The stop signals are blocked here, so that putting the settings back from the
  // background does not raise SIGTTOU.
  PutTerminalBack();
  struct sigaction ours {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(signalNumber, &stop, &ours);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  raise(signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the process stops here until continued
  sigaction(signalNumber, &ours, nullptr);
  // The kernel drops a stop sent to a process group no shell watches over (an orphaned
  // one): the program goes on at once and takes the terminal back.
  TakeTerminalAgain(signalNumber);
  errno = savedErrno;
}

void NoteResize(int) {
  int savedErrno = errno;
  char byte = 'w';
  [[maybe_unused]] ssize_t n = write(record.wakePipe, &byte, 1);
  errno = savedErrno;
}

void Install(int signalNumber, void (*handler)(int), int flags, bool keepIgnored,
             PreviousHandlers& previous, const sigset_t* mask = nullptr) {
  struct sigaction old {};
  if (sigaction(signalNumber, nullptr, &old) != 0) return;
  if (keepIgnored && old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  if (mask != nullptr) {
    action.sa_mask = *mask;
  } else {
    sigemptyset(&action.sa_mask);
  }
  action.sa_flags = flags;
  if (sigaction(signalNumber, &action, nullptr) == 0) previous.emplace_back(signalNumber, old);
}

}  // namespace

void ArmSignalRestore(const termios& original, const termios& raw, int input, int output,
                      std::string_view leave, int wakePipe, std::string_view enter) {
  record.original = original;
  record.raw = raw;
  record.input = input;
  record.output = output;
  record.leaveLength = leave.size() < sizeof record.leave ? leave.size() : sizeof record.leave - 1;
  if (record.leaveLength > 0) std::memcpy(record.leave, leave.data(), record.leaveLength);
  record.enterLength = enter.size() < sizeof record.enter ? enter.size() : 0;
  if (record.enterLength > 0) std::memcpy(record.enter, enter.data(), record.enterLength);
  record.wakePipe = wakePipe;
}

PreviousHandlers InstallSignalHandlers() {
  PreviousHandlers previous;
  for (int signalNumber : kEndingSignals) {
    Install(signalNumber, RestoreAndRaiseAgain, SA_RESETHAND, true, previous);
  }
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    Install(signalNumber, RestoreAndRaiseAgain, SA_RESETHAND, true, previous);
  }
  for (int signalNumber : kCrashSignals) {
    Install(signalNumber, RestoreAndRaiseAgain, SA_RESETHAND, false, previous);
  }
  sigset_t stops{};
  sigemptyset(&stops);
  for (int signalNumber : kStopSignals) sigaddset(&stops, signalNumber);
  for (int signalNumber : kStopSignals) {
    Install(signalNumber, RestoreAndStop, SA_RESTART, true, previous, &stops);
  }
  Install(SIGCONT, TakeTerminalAgain, SA_RESTART, false, previous);
  Install(SIGWINCH, NoteResize, SA_RESTART, false, previous);
  return previous;
}

void SetCommandGroupToEnd(pid_t group) {
  commandGroup = group;
}

void UninstallSignalHandlers(const PreviousHandlers& previous) {
  for (const auto& [signalNumber, action] : previous) sigaction(signalNumber, &action, nullptr);
}

}  // namespace wordview
