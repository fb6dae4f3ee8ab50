#include "platform/printer/file_printer.h"

#include <fcntl.h>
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
  EndJob();
}

void FilePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) {
      int error = errno;
      throw PrinterFailure(error == ENOSPC || error == EDQUOT ? PrinterCondition::kOutOfPaper
                                                              : PrinterCondition::kUnavailable,
                           "cannot open " + path_ + ": " + std::strerror(error));
    }
  }
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      throw PrinterFailure(ConditionOfWriteError(error),
                           "cannot write " + path_ + ": " + std::strerror(error));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void FilePrinter::EndJob() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace wordview
