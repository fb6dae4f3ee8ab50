// The device destination: a printer device such as /dev/lp0 or /dev/usb/lp0, with the four
// printer conditions told apart from the errno of the failing call and the device status.
#ifndef WORDVIEW_PLATFORM_PRINTER_DEVICE_PRINTER_H_
#define WORDVIEW_PLATFORM_PRINTER_DEVICE_PRINTER_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/printer/device_io.h"
#include "platform/printer/job_tally.h"
#include "platform/printer/printer_destination.h"
#include "platform/printer/printer_time_out.h"

namespace wordview {

// The condition of a failed open, from its errno.
PrinterCondition DeviceOpenCondition(int error);
// The condition of a failed write, from its errno and the device status (when there is one).
PrinterCondition DeviceWriteCondition(int error, std::optional<int> status);

// Writes each job to the device. The device is opened at the first write of a job, closed at
// its end and after any failure, so that a retry opens it afresh. While the device is busy a
// key ends the wait: the bytes it has not taken are kept and sent first by the next call.
class DevicePrinter : public PrinterDestination {
 public:
  DevicePrinter(std::string path, std::unique_ptr<DeviceIo> io, PrinterHooks hooks = {})
      : path_(std::move(path)), io_(std::move(io)), hooks_(std::move(hooks)) {}
  ~DevicePrinter() override {
    if (open_) io_->Close();
  }

  void Write(std::string_view bytes) override;
  bool AwaitTaken() override;
  void EndJob() override;
  void CancelJob() override;
  std::string Report() const override;

 private:
  // Sends what is held, then `bytes`; false, the rest held, when `stopForKeys` and a key came.
  bool Send(std::string_view bytes, bool stopForKeys);
  [[noreturn]] void Fail(PrinterCondition condition, const std::string& what, int error);

  std::string path_;
  std::unique_ptr<DeviceIo> io_;
  PrinterHooks hooks_;
  bool open_ = false;
  std::string held_;  // bytes of the job the device has not taken yet
  JobTally tally_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_DEVICE_PRINTER_H_
