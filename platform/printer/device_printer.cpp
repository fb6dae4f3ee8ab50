#include "platform/printer/device_printer.h"

#include <linux/lp.h>

#include <cerrno>
#include <cstring>

namespace wordview {

namespace {

bool ShowsPaperOut(std::optional<int> status) {
  return status && (*status & LP_POUTPA) != 0;
}

}  // namespace

PrinterCondition DeviceOpenCondition(int error) {
  switch (error) {
    case ENOSPC:
      return PrinterCondition::kOutOfPaper;
    case EIO:
      return PrinterCondition::kDeviceFault;
    default:
      // No node, no port bound to it, no permission, busy, not a device that can be written.
      return PrinterCondition::kUnavailable;
  }
}

PrinterCondition DeviceWriteCondition(int error, std::optional<int> status) {
  switch (error) {
    case ENOSPC:
      return PrinterCondition::kOutOfPaper;
    case EIO:
      // The lp driver reports both a fault and a printer off line as EIO; only the status
      // tells out of paper apart from them.
      return ShowsPaperOut(status) ? PrinterCondition::kOutOfPaper : PrinterCondition::kDeviceFault;
    case ENODEV:
    case ENXIO:
      // The printer went away (a USB printer unplugged).
      return PrinterCondition::kUnavailable;
    default:
      return PrinterCondition::kDeviceFault;
  }
}

void DevicePrinter::Fail(PrinterCondition condition, const std::string& what, int error) {
  io_->Close();
  open_ = false;
  held_.clear();
  std::string detail = path_ + ": " + what;
  if (error != 0) detail += std::string(": ") + std::strerror(error);
  tally_.Failed(detail);
  throw PrinterFailure(condition, detail);
}

void DevicePrinter::Write(std::string_view bytes) {
  if (!open_) {
    if (int error = io_->Open(path_); error != 0) {
      std::string detail = path_ + ": cannot open: " + std::strerror(error);
      tally_.Failed(detail);
      throw PrinterFailure(DeviceOpenCondition(error), detail);
    }
    open_ = true;
    if (ShowsPaperOut(io_->Status())) Fail(PrinterCondition::kOutOfPaper, "out of paper", 0);
  }
  Send(bytes, true);
}

bool DevicePrinter::Send(std::string_view bytes, bool stopForKeys) {
  held_.append(bytes);
  std::string_view rest = held_;
  long long lastProgress = io_->NowMs();
  while (!rest.empty()) {
    long long left = lastProgress + kPrinterNoProgressMs - io_->NowMs();
    if (left <= 0) Fail(PrinterCondition::kTimeOut, "no progress", 0);
    int ready = io_->WaitWritable(0, -1);
    if (ready == 0) {
      // The device is busy: a key ends the wait for it, as on any destination.
      if (stopForKeys && hooks_.KeyArrived()) {
        held_.erase(0, held_.size() - rest.size());
        return false;
      }
      hooks_.BeforeWaiting();
      ready = io_->WaitWritable(left, stopForKeys ? hooks_.keyboard : -1);
    }
    if (ready < 0) Fail(DeviceWriteCondition(-ready, io_->Status()), "cannot wait", -ready);
    if (ready == 0) continue;
    long taken = io_->Write(rest);
    if (taken > 0) {
      rest.remove_prefix(static_cast<std::size_t>(taken));
      lastProgress = io_->NowMs();
    } else if (taken < 0 && taken != -EINTR && taken != -EAGAIN) {
      int error = static_cast<int>(-taken);
      Fail(DeviceWriteCondition(error, io_->Status()), "cannot write", error);
    }
  }
  held_.clear();
  return true;
}

bool DevicePrinter::AwaitTaken() {
  return !open_ || Send({}, true);
}

void DevicePrinter::EndJob() {
  if (!open_) return;
  Send({}, false);
  // The last bytes may fail only at the close; that is a failed write like any other.
  int error = io_->Close();
  open_ = false;
  if (error != 0) Fail(DeviceWriteCondition(error, std::nullopt), "cannot close", error);
  tally_.HandedOn();
}

void DevicePrinter::CancelJob() {
  io_->Close();
  open_ = false;
  held_.clear();
}

std::string DevicePrinter::Report() const {
  return tally_.Line("sent to " + path_);
}

}  // namespace wordview
