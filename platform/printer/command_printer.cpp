#include "platform/printer/command_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/printer/paced_write.h"

namespace wordview {

namespace {

// Enough of a command's standard error for its last messages, however much it writes.
constexpr std::size_t kKeptErrorBytes = 4096;
// How often a command that is ending is looked at.
constexpr int kEndPollMs = 10;

void SetNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

bool Succeeded(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Seconds(long long ms) {
  return std::to_string((ms + 999) / 1000) + (ms > 1000 ? " seconds" : " second");
}

// Starts the command with `input` as its standard input, `errors` as its standard error and
// `output` as its standard output (/dev/null when it is -1), in a process group of its own (so that
// it and whatever it starts can be ended together), with the signal dispositions of a fresh program
// (SIGPIPE, which this program ignores, back to its default). It is also ended should this program
// die of a signal no handler sees (SIGKILL). Returns its process id, or -1 with the errno.
pid_t StartCommand(std::vector<char*>& argv, int input, int errors, int output, int& error) {
  int report[2];  // the errno of a failed exec, from the child
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = errno;
    return -1;
  }
  // No handler of this program may run in the child before the exec.
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &saved);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here to the exec.
    close(report[0]);
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    struct sigaction fresh {};
    fresh.sa_handler = SIG_DFL;
    sigemptyset(&fresh.sa_mask);
    for (int number = 1; number < NSIG; ++number) {
      struct sigaction found {};
      if (sigaction(number, nullptr, &found) != 0) continue;
      if (found.sa_handler != SIG_IGN || number == SIGPIPE) sigaction(number, &fresh, nullptr);
    }
    if (output < 0) output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (dup2(input, 0) < 0 || output < 0 || dup2(output, 1) < 0 || dup2(errors, 2) < 0) {
      error = errno;
    } else {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execvp(argv[0], argv.data());
      error = errno;
    }
    [[maybe_unused]] ssize_t n = write(report[1], &error, sizeof error);
    _exit(127);
  }
  int forkError = errno;
  if (child > 0) setpgid(child, child);  // so that the group exists when it is recorded
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    error = forkError;
    return -1;
  }
  int childError = 0;
  ssize_t got = 0;
  while ((got = read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    error = childError;
    return -1;
  }
  error = 0;
  return child;
}

}  // namespace

std::string DescribeWaitStatus(int status) {
  if (WIFSIGNALED(status)) {
    int number = WTERMSIG(status);
    return "was killed by signal " + std::to_string(number) + " (" + strsignal(number) + ")";
  }
  return "exited with status " + std::to_string(WEXITSTATUS(status));
}

CommandPrinter::CommandPrinter(std::vector<std::string> words, CommandSettings settings)
    : words_(std::move(words)), settings_(std::move(settings)) {}

// A job still open when the program goes is cancelled, never handed on in part.
CommandPrinter::~CommandPrinter() {
  Stop();
}

void CommandPrinter::Start() {
  int input[2] = {-1, -1};
  int errors[2] = {-1, -1};
  int output[2] = {-1, -1};
  auto cannotPipe = [&](int error) {
    for (int fd : {input[0], input[1], errors[0], errors[1], output[0], output[1]}) {
      if (fd >= 0) close(fd);
    }
    throw PrinterFailure(PrinterCondition::kUnavailable,
                         std::string("cannot make a pipe: ") + std::strerror(error));
  };
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0 ||
      (settings_.keepOutput && pipe2(output, O_CLOEXEC) != 0)) {
    cannotPipe(errno);
  }
  std::vector<char*> argv;
  for (std::string& word : words_) argv.push_back(word.data());
  argv.push_back(nullptr);
  int error = 0;
  pid_t child = StartCommand(argv, input[0], errors[1], output[1], error);
  close(input[0]);
  close(errors[1]);
  if (output[1] >= 0) close(output[1]);
  if (child < 0) {
    close(input[1]);
    close(errors[0]);
    if (output[0] >= 0) close(output[0]);
    std::string detail = "cannot start " + words_[0] + ": " + std::strerror(error);
    tally_.Failed(detail);
    throw PrinterFailure(PrinterCondition::kUnavailable, detail);
  }
  child_ = child;
  settings_.hooks.CommandGroup(child_);
  input_ = input[1];
  errors_ = errors[0];
  output_ = output[0];
  jobOutput_.clear();
  // Non-blocking, so that a command that stops taking input is noticed by the time-out, and
  // one that writes much on its standard error never waits for this program to read it.
  SetNonBlocking(input_);
  SetNonBlocking(errors_);
  if (output_ >= 0) SetNonBlocking(output_);
}

// Takes what is waiting on a descriptor of the command, keeping the last kKeptErrorBytes in
// `kept`; closes it at its end.
void CommandPrinter::Drain(int& fd, std::string& kept) {
  char buffer[4096];
  while (fd >= 0) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return;  // nothing more for now
    if (got == 0) {
      close(fd);
      fd = -1;
      return;
    }
    kept.append(buffer, static_cast<std::size_t>(got));
    if (kept.size() > kKeptErrorBytes) kept.erase(0, kept.size() - kKeptErrorBytes);
  }
}

void CommandPrinter::KeepErrorOutput() {
  Drain(errors_, errorOutput_);
  Drain(output_, jobOutput_);
}

std::optional<int> CommandPrinter::Stop() {
  held_.clear();
  // Asked before its input closes, so that it never takes the closing for the job's end.
  bool ended = child_ > 0 && settings_.cancelGraceMs > 0 && AskToCancel();
  if (input_ >= 0) close(input_);
  input_ = -1;
  std::optional<int> status;
  if (child_ > 0) {
    kill(-child_, SIGKILL);
    int reaped = 0;
    while (waitpid(child_, &reaped, 0) < 0 && errno == EINTR) {
    }
    lastStatus_ = reaped;
    child_ = -1;
    settings_.hooks.CommandGroup(0);
    if (ended) status = reaped;
  }
  CloseOutputs();
  return status;
}

bool CommandPrinter::AskToCancel() {
  kill(-child_, SIGTERM);
  long long deadline = MonotonicNowMs() + settings_.cancelGraceMs;
  for (;;) {
    // Looked at without reaping, so that the group can still be ended with its leader gone.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child_) {
      return true;
    }
    long long left = deadline - MonotonicNowMs();
    if (left <= 0) return false;
    pollfd entries[2] = {{errors_, POLLIN, 0}, {output_, POLLIN, 0}};
    poll(entries, 2, static_cast<int>(std::min<long long>(left, kEndPollMs)));
    KeepErrorOutput();
  }
}

std::string CommandPrinter::JobSaid() {
  while (!jobOutput_.empty() && (jobOutput_.back() == '\n' || jobOutput_.back() == '\r')) {
    jobOutput_.pop_back();
  }
  return jobOutput_.substr(jobOutput_.rfind('\n') + 1);
}

void CommandPrinter::CloseOutputs() {
  KeepErrorOutput();
  for (int* fd : {&errors_, &output_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool CommandPrinter::AwaitEnd(bool stopForKeys, std::optional<int>& status) {
  if (input_ >= 0) {
    close(input_);
    input_ = -1;
    // A spooler ends soon after its input does; one that does not is stopped, so that the
    // program never hangs at the end of a job.
    endDeadline_ = MonotonicNowMs() + EndTimeOutMs();
  }
  if (child_ <= 0) {
    status = lastStatus_;
    return true;
  }
  settings_.hooks.BeforeWaiting();
  int ended = 0;
  while (waitpid(child_, &ended, WNOHANG) == 0) {
    long long left = endDeadline_ - MonotonicNowMs();
    if (left <= 0) {
      Stop();
      status = std::nullopt;
      return true;
    }
    if (stopForKeys && settings_.hooks.KeyArrived()) return false;
    pollfd entries[2] = {{errors_, POLLIN, 0},
                         {stopForKeys ? settings_.hooks.keyboard : -1, POLLIN, 0}};
    poll(entries, 2, static_cast<int>(std::min<long long>(left, kEndPollMs)));
    KeepErrorOutput();
  }
  child_ = -1;
  lastStatus_ = ended;
  settings_.hooks.CommandGroup(0);
  CloseOutputs();
  status = ended;
  return true;
}

long long CommandPrinter::EndTimeOutMs() const {
  return settings_.endTimeOutMs > 0 ? settings_.endTimeOutMs : settings_.timeOutMs;
}

PrinterCondition CommandPrinter::ConditionOfStatus(int status) const {
  if (WIFEXITED(status)) {
    auto it = settings_.exitConditions.find(WEXITSTATUS(status));
    if (it != settings_.exitConditions.end()) return it->second;
  }
  return PrinterCondition::kDeviceFault;
}

void CommandPrinter::FailEnded(const std::string& why, std::optional<int> status) {
  if (status) {
    Stop();
  } else {
    AwaitEnd(false, status);
  }
  std::string detail = words_[0] + " " + why;
  PrinterCondition condition = PrinterCondition::kDeviceFault;
  if (status) {
    detail += " and " + DescribeWaitStatus(*status);
    if (!Succeeded(*status)) condition = ConditionOfStatus(*status);
  }
  tally_.Failed(detail);
  throw PrinterFailure(condition, detail);
}

void CommandPrinter::Fail(PrinterCondition condition, const std::string& why) {
  Stop();
  std::string detail = words_[0] + " " + why;
  tally_.Failed(detail);
  throw PrinterFailure(condition, detail);
}

bool CommandPrinter::Reaped(int& status) {
  if (waitpid(child_, &status, WNOHANG) != child_) return false;
  child_ = -1;
  lastStatus_ = status;
  settings_.hooks.CommandGroup(0);
  return true;
}

int CommandPrinter::UnreadInput() const {
  int unread = 0;
  return ioctl(input_, FIONREAD, &unread) == 0 ? unread : 0;
}

bool CommandPrinter::AwaitInputTaken(bool stopForKeys) {
  int unread = UnreadInput();
  if (unread == 0) return true;
  settings_.hooks.BeforeWaiting();
  long long lastProgress = MonotonicNowMs();
  while (unread > 0) {
    int status = 0;
    if (Reaped(status)) FailEnded("ended before it took the whole job", status);
    if (MonotonicNowMs() - lastProgress >= settings_.timeOutMs)
      Fail(PrinterCondition::kTimeOut, "took no input for " + Seconds(settings_.timeOutMs));
    if (stopForKeys && settings_.hooks.KeyArrived()) return false;
    pollfd entries[2] = {{errors_, POLLIN, 0},
                         {stopForKeys ? settings_.hooks.keyboard : -1, POLLIN, 0}};
    poll(entries, 2, kEndPollMs);
    KeepErrorOutput();
    int left = UnreadInput();
    if (left < unread) lastProgress = MonotonicNowMs();
    unread = left;
  }
  return true;
}

bool CommandPrinter::Send(std::string_view bytes, bool stopForKeys) {
  PacedWriteResult result =
      WriteAfterHeld(input_, held_, bytes, settings_.timeOutMs, settings_.hooks, stopForKeys,
                     errors_, [this] { KeepErrorOutput(); });
  KeepErrorOutput();
  if (result.complete) return true;
  if (result.keyArrived) return false;
  if (result.error != 0) {
    FailEnded(std::string("stopped reading (") + std::strerror(result.error) + ")", std::nullopt);
  }
  Fail(PrinterCondition::kTimeOut, "took no input for " + Seconds(settings_.timeOutMs));
}

void CommandPrinter::Write(std::string_view bytes) {
  if (child_ < 0) Start();
  if (int status = 0; Reaped(status)) FailEnded("ended before the job did", status);
  Send(bytes, true);
}

bool CommandPrinter::AwaitTaken() {
  if (child_ < 0) return true;
  return Send({}, true) && AwaitInputTaken(true);
}

void CommandPrinter::EndJob() {
  EndJobWaiting(false);
}

bool CommandPrinter::FinishJob() {
  return EndJobWaiting(true);
}

bool CommandPrinter::EndJobWaiting(bool stopForKeys) {
  if (child_ < 0 && input_ < 0) return true;
  if (child_ > 0 && input_ >= 0) {
    if (!Send({}, stopForKeys) || !AwaitInputTaken(stopForKeys)) return false;
  }
  std::optional<int> status;
  if (!AwaitEnd(stopForKeys, status)) return false;
  std::string detail;
  if (!status) {
    detail = words_[0] + " did not end within " + Seconds(EndTimeOutMs()) + " of its job";
    tally_.Failed(detail);
    throw PrinterFailure(PrinterCondition::kTimeOut, detail);
  }
  if (!Succeeded(*status)) {
    detail = words_[0] + " " + DescribeWaitStatus(*status);
    tally_.Failed(detail);
    throw PrinterFailure(ConditionOfStatus(*status), detail);
  }
  tally_.HandedOn();
  // What the command said of the job it took: its last line.
  if (std::string said = JobSaid(); settings_.keepOutput && !said.empty()) {
    jobNotes_.push_back(said);
  }
  return true;
}

void CommandPrinter::CancelJob() {
  bool running = child_ > 0;
  std::optional<int> status = Stop();
  if (!running || settings_.cancelGraceMs <= 0) return;
  if (!status) {
    tally_.Failed(words_[0] + " did not end within " + Seconds(settings_.cancelGraceMs) +
                  " of being asked to cancel its job");
    return;
  }
  std::string said = JobSaid();
  if (Succeeded(*status)) {
    // The destination had the whole job before the request: it went.
    tally_.HandedOn();
    if (!said.empty()) jobNotes_.push_back(said);
  } else if (WIFEXITED(*status) && WEXITSTATUS(*status) == settings_.cancelledExit) {
    // Cancelled there; counted when the destination had it under a name, to be seen there.
    if (!said.empty()) tally_.Cancelled(said);
  } else if (WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) {
    // Ended by the request itself, before it could watch for one: it had sent nothing yet.
  } else {
    tally_.Failed(words_[0] + " " + DescribeWaitStatus(*status) + " when asked to cancel its job");
  }
}

std::string CommandPrinter::Report() const {
  std::string place = settings_.place;
  if (!jobNotes_.empty()) {
    std::string notes;
    for (const std::string& note : jobNotes_) notes += (notes.empty() ? "" : ", ") + note;
    place += (jobNotes_.size() == 1 ? " as job " : " as jobs ") + notes;
  }
  std::string report = tally_.Line(place);
  std::string said = errorOutput_;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  if (!report.empty() && !said.empty()) {
    report += "\nwordview: " + words_[0] + " wrote on its standard error:\n" + said;
  }
  return report;
}

}  // namespace wordview
