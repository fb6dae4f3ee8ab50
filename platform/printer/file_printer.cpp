#include "platform/printer/file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printer/paced_write.h"
#include "platform/unix/file_lock.h"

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
  locked_ = false;
  regularFile_ = false;
  if (text_) text_->Finish();  // the next job's text starts on a sheet of its own
  return error;
}

void FilePrinter::Fail(PrinterCondition condition, const std::string& why) {
  Close();
  held_.clear();
  std::string detail = path_ + ": " + why;
  tally_.Failed(detail);
  throw PrinterFailure(condition, detail);
}

void FilePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    // Without blocking: a FIFO without a reader fails at once (ENXIO) instead of waiting for
    // one, and writes to a reader that stops taking bytes run into the time-out.
    // A missing file is created only with O_EXCL, which never follows a link: a link to
    // nothing is refused like a file that cannot be opened, never made into a file wherever
    // it points.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    fd_ = open(path_.c_str(), kFlags);
    if (fd_ < 0 && errno == ENOENT) {
      fd_ = open(path_.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
      if (fd_ < 0 && errno == EEXIST) fd_ = open(path_.c_str(), kFlags);
    }
    if (fd_ < 0) {
      int error = errno;
      Fail(error == ENOSPC || error == EDQUOT ? PrinterCondition::kOutOfPaper
                                              : PrinterCondition::kUnavailable,
           std::string("cannot open: ") + std::strerror(error));
    }
    struct stat status {};
    regularFile_ = fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  }
  std::string text = text_ ? text_->Feed(bytes) : std::string();
  std::string_view job = text_ ? std::string_view(text) : bytes;
  if (!Lock(true)) {
    held_.append(job);
    return;
  }
  Send(job, true);
}

bool FilePrinter::Lock(bool stopForKeys) {
  if (locked_) return true;
  // The file is the job's until its end, so that the jobs of sessions sharing it never
  // interleave; a job that waits longer than the time-out for another's end is the
  // printer's time-out. A key ends the wait as it ends a wait for a slow reader.
  int result = LockWholeFile(
      fd_, FileLockKind::kExclusive, timeOutMs_, [this] { hooks_.BeforeWaiting(); },
      [this, stopForKeys] { return stopForKeys && hooks_.KeyArrived(); });
  if (result == ETIMEDOUT) Fail(PrinterCondition::kTimeOut, "another job holds the file");
  if (result == ECANCELED) return false;
  locked_ = true;
  return true;
}

bool FilePrinter::Send(std::string_view bytes, bool stopForKeys) {
  PacedWriteResult result = WriteAfterHeld(fd_, held_, bytes, timeOutMs_, hooks_, stopForKeys);
  if (result.complete) return true;
  if (result.keyArrived) return false;
  if (result.error == 0) Fail(PrinterCondition::kTimeOut, "the reader takes no bytes");
  Fail(ConditionOfWriteError(result.error),
       std::string("cannot write: ") + std::strerror(result.error));
}

bool FilePrinter::AwaitTaken() {
  return fd_ < 0 || (Lock(true) && Send({}, true));
}

void FilePrinter::EndJob() {
  if (fd_ < 0) return;
  Lock(false);
  Send(text_ ? text_->Finish() : std::string(), false);
  if (int error = Close(); error != 0) {
    Fail(ConditionOfWriteError(error), std::string("cannot close: ") + std::strerror(error));
  }
  tally_.HandedOn();
}

void FilePrinter::CancelJob() {
  Close();
  held_.clear();
}

std::string FilePrinter::Report() const {
  return tally_.Line(std::string(text_ ? "appended as text to " : "appended to ") +
                     AbsolutePath(path_));
}

}  // namespace wordview
