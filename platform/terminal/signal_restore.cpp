#include "platform/terminal/signal_restore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wordview {

namespace {

// Everything a signal handler reads. Written once before the handlers go in; see the header.
struct SignalRestoreRecord {
  termios original{};
  int input = -1;
  int output = -1;
  char leave[64] = {};
  std::size_t leaveLength = 0;
  int resizePipe = -1;
};

SignalRestoreRecord record;  // the backend's one process-wide record

// Set while the program runs, unlike the record: a single word a handler reads whole.
static_assert(sizeof(pid_t) <= sizeof(sig_atomic_t));
volatile sig_atomic_t commandGroup = 0;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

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
void RestoreAndRaiseAgain(int signalNumber) {
  int savedErrno = errno;
  if (pid_t group = commandGroup; group > 0) kill(-group, SIGKILL);
  WriteAllSafely(record.output, record.leave, record.leaveLength);
  tcsetattr(record.input, TCSANOW, &record.original);
  tcflush(record.input, TCIFLUSH);
  // SA_RESETHAND has put the default action back: the signal, raised again, ends the
  // process as soon as this handler returns.
  raise(signalNumber);
  errno = savedErrno;
}

void NoteResize(int) {
  int savedErrno = errno;
  char byte = 'w';
  [[maybe_unused]] ssize_t n = write(record.resizePipe, &byte, 1);
  errno = savedErrno;
}

void Install(int signalNumber, void (*handler)(int), int flags, bool keepIgnored,
             PreviousHandlers& previous) {
  struct sigaction old {};
  if (sigaction(signalNumber, nullptr, &old) != 0) return;
  if (keepIgnored && old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (sigaction(signalNumber, &action, nullptr) == 0) previous.emplace_back(signalNumber, old);
}

}  // namespace

void ArmSignalRestore(const termios& original, int input, int output, std::string_view leave,
                      int resizePipe) {
  record.original = original;
  record.input = input;
  record.output = output;
  record.leaveLength = leave.size() < sizeof record.leave ? leave.size() : sizeof record.leave - 1;
  std::memcpy(record.leave, leave.data(), record.leaveLength);
  record.resizePipe = resizePipe;
}

PreviousHandlers InstallSignalHandlers() {
  PreviousHandlers previous;
  for (int signalNumber : kEndingSignals) {
    Install(signalNumber, RestoreAndRaiseAgain, SA_RESETHAND, true, previous);
  }
  for (int signalNumber : kCrashSignals) {
    Install(signalNumber, RestoreAndRaiseAgain, SA_RESETHAND, false, previous);
  }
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
