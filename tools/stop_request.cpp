/*
 * Takes SIGTERM as data read from a descriptor, so that a plain thread can answer it under a lock.
 * The thread with the job moves phase_ on through Creating, Sending and Settle, and Watch chooses
 * its answer by the phase it finds. Both sides hold mutex_, so a stop falls wholly before or
 * wholly after each step.
 */
#include "tools/stop_request.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace wordview::tools {

StopRequest::StopRequest(int stoppedExit) : stoppedExit_(stoppedExit) {
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  // Blocked before the thread starts, since a new thread inherits the mask: were SIGTERM open in
  // either one, its default action could end the tool before signalfd gave it.
  pthread_sigmask(SIG_BLOCK, &term, &saved_);
  signals_ = signalfd(-1, &term, SFD_CLOEXEC);
  quit_ = eventfd(0, EFD_CLOEXEC);
  // Without them the signal keeps its default: it ends the tool at once, as it always could.
  if (signals_ < 0 || quit_ < 0) {
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    return;
  }
  watcher_ = std::thread([this] { Watch(); });
}

StopRequest::~StopRequest() {
  if (watcher_.joinable()) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(quit_, &one, sizeof one);
    watcher_.join();
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  for (int fd : {signals_, quit_}) {
    if (fd >= 0) close(fd);
  }
}

void StopRequest::Watch() {
  for (;;) {
    pollfd entries[2] = {{signals_, POLLIN, 0}, {quit_, POLLIN, 0}};
    if (poll(entries, 2, -1) < 0) continue;
    if ((entries[1].revents & POLLIN) != 0) return;
    signalfd_siginfo info{};
    if (read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    // The lock is held up to the exit, so Creating waits and the job cannot move on after this
    // check.
    if (phase_ == Phase::kPreparing) {
      // Nothing is at the queue yet: the tool ends here, leaving no scratch file behind.
      std::error_code ignored;
      if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
      _exit(stoppedExit_);
    }
    if (phase_ == Phase::kSending && socket_ >= 0) shutdown(socket_, SHUT_RDWR);
  }
}

void StopRequest::SetScratch(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  scratch_ = directory;
}

void StopRequest::Creating() {
  std::lock_guard<std::mutex> lock(mutex_);
  phase_ = Phase::kCreating;
}

bool StopRequest::Sending(int socket) {
  std::lock_guard<std::mutex> lock(mutex_);
  phase_ = Phase::kSending;
  socket_ = socket;
  return !stopped_;
}

bool StopRequest::Settle() {
  std::lock_guard<std::mutex> lock(mutex_);
  phase_ = Phase::kSettled;
  // After this Watch no longer shuts down that number, which the system may reuse once the
  // connection is closed.
  socket_ = -1;
  return stopped_;
}

}  // namespace wordview::tools
