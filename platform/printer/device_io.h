// The system calls a printer device is driven through, behind a narrow interface so that the
// way their results become printer conditions can be tested without a printer.
#ifndef WORDVIEW_PLATFORM_PRINTER_DEVICE_IO_H_
#define WORDVIEW_PLATFORM_PRINTER_DEVICE_IO_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wordview {

// One open printer device at a time.
class DeviceIo {
 public:
  virtual ~DeviceIo() = default;
  // Opens the device for writing without blocking, exclusively and in abort mode. Returns 0
  // or the errno.
  virtual int Open(const std::string& path) = 0;
  // Waits up to `timeoutMs` for the device to take bytes: 1 ready, 0 not (the time passed, or
  // input arrived on `alsoWake` when it is >= 0), or -errno.
  virtual int WaitWritable(long long timeoutMs, int alsoWake) = 0;
  // Writes what the device takes now, without waiting: the number of bytes taken, or -errno
  // (-EAGAIN when it takes none now).
  virtual long Write(std::string_view bytes) = 0;
  // The status byte of the parallel-port driver, when the device reports one.
  virtual std::optional<int> Status() = 0;
  // Closes the device when open: 0, or the errno of a failed close.
  virtual int Close() = 0;
  // Milliseconds on a clock that never goes back.
  virtual long long NowMs() = 0;
};

// The device calls of a Unix machine (open, poll, write, the lp driver's status).
std::unique_ptr<DeviceIo> MakePosixDeviceIo();

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_DEVICE_IO_H_
