#include "platform/printer/file_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wordview {

namespace {

// A full disk is this destination's way of running out of paper.
PrinterCondition ConditionOfWriteError(int error) {
  return error == ENOSPC || error == EDQUOT ? PrinterCondition::kOutOfPaper
                                            : PrinterCondition::kDeviceFault;
}

}  // namespace

FilePrinter::~FilePrinter() {
  Close();
}

int FilePrinter::Close() {
  int error = 0;
  // On a network file system or a full disk, the close can be where a write error shows.
  if (fd_ >= 0 && close(fd_) != 0 && errno != EINTR) error = errno;
  fd_ = -1;
  return error;
}

void FilePrinter::Fail(PrinterCondition condition, const std::string& why) {
  Close();
  std::string detail = path_ + ": " + why;
  tally_.Failed(detail);
  throw PrinterFailure(condition, detail);
}

void FilePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    // Without blocking: a FIFO without a reader fails at once (ENXIO) instead of waiting for
    // one, and writes to a reader that stops taking bytes run into the time-out.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
               0666);
    if (fd_ < 0) {
      int error = errno;
      Fail(error == ENOSPC || error == EDQUOT ? PrinterCondition::kOutOfPaper
                                              : PrinterCondition::kUnavailable,
           std::string("cannot open: ") + std::strerror(error));
    }
  }
  long long lastProgress = MonotonicNowMs();
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      lastProgress = MonotonicNowMs();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) {
      int error = errno;
      Fail(ConditionOfWriteError(error), std::string("cannot write: ") + std::strerror(error));
    }
    long long left = lastProgress + timeOutMs_ - MonotonicNowMs();
    if (left <= 0) Fail(PrinterCondition::kTimeOut, "the reader takes no bytes");
    hooks_.BeforeWaiting();
    pollfd entry{fd_, POLLOUT, 0};
    poll(&entry, 1, static_cast<int>(left));
  }
}

void FilePrinter::EndJob() {
  if (fd_ < 0) return;
  if (int error = Close(); error != 0) {
    Fail(ConditionOfWriteError(error), std::string("cannot close: ") + std::strerror(error));
  }
  tally_.HandedOn();
}

void FilePrinter::CancelJob() {
  Close();
}

std::string FilePrinter::Report() const {
  return tally_.Line("appended to " + AbsolutePath(path_));
}

}  // namespace wordview
