#include "platform/printer/command_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace wordview {

namespace {

// Keeps SIGPIPE from ending the program while it writes to a command that has stopped
// reading: the write then fails with EPIPE, and a SIGPIPE raised by it is taken back before
// the signal mask is restored.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &saved_);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    if (raised_ && !wasPending_) {
      timespec none{};
      sigtimedwait(&pipeOnly_, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  void Raised() { raised_ = true; }

 private:
  sigset_t pipeOnly_;
  sigset_t saved_;
  bool wasPending_ = false;
  bool raised_ = false;
};

long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

void CommandPrinter::Start() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw PrinterFailure(PrinterCondition::kUnavailable,
                         std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& word : words_) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (error != 0) {
    close(ends[1]);
    throw PrinterFailure(PrinterCondition::kUnavailable,
                         "cannot start " + words_[0] + ": " + std::strerror(error));
  }
  child_ = child;
  pipe_ = ends[1];
  // Non-blocking, so that a command that stops taking input is noticed by the time-out.
  fcntl(pipe_, F_SETFL, fcntl(pipe_, F_GETFL) | O_NONBLOCK);
}

int CommandPrinter::Finish() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  int status = 0;
  if (child_ > 0) {
    // A spooler ends soon after its input does; one that does not is stopped, so that the
    // program never hangs at the end of a job.
    long long deadline = NowMs() + timeOutMs_;
    while (waitpid(child_, &status, WNOHANG) == 0) {
      if (NowMs() >= deadline) {
        kill(child_, SIGKILL);
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      timespec pause{0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
  }
  child_ = -1;
  return status;
}

void CommandPrinter::Fail(PrinterCondition condition, const std::string& why) {
  if (condition == PrinterCondition::kTimeOut && child_ > 0) kill(child_, SIGKILL);
  Finish();
  throw PrinterFailure(condition, words_[0] + ": " + why);
}

void CommandPrinter::Write(std::string_view bytes) {
  if (child_ < 0) Start();
  int status = 0;
  if (pid_t ended = waitpid(child_, &status, WNOHANG); ended == child_) {
    child_ = -1;
    Fail(PrinterCondition::kDeviceFault, "ended before the job did");
  }
  SigpipeHeld held;
  long long lastProgress = NowMs();
  while (!bytes.empty()) {
    long long left = lastProgress + timeOutMs_ - NowMs();
    if (left <= 0) Fail(PrinterCondition::kTimeOut, "takes no input");
    pollfd entry{pipe_, POLLOUT, 0};
    if (poll(&entry, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t written = ::write(pipe_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      lastProgress = NowMs();
    } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
      int error = errno;
      if (error == EPIPE) held.Raised();
      Fail(PrinterCondition::kDeviceFault, std::string("stopped reading: ") + std::strerror(error));
    }
  }
}

void CommandPrinter::EndJob() {
  Finish();
}

}  // namespace wordview
