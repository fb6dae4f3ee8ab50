// The device calls of a Unix machine. The device is opened and written without blocking, so
// that neither an open nor a write hangs on a printer that does not answer and the keyboard
// is read while it is busy; the lp driver is put in abort mode so that a printer error fails
// the write instead of being retried inside the kernel without end.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "platform/printer/device_io.h"
#include "platform/printer/printer_time_out.h"

namespace wordview {

namespace {

class PosixDeviceIo : public DeviceIo {
 public:
  ~PosixDeviceIo() override { Close(); }

  int Open(const std::string& path) override {
    Close();
    fd_ = open(path.c_str(), O_WRONLY | O_EXCL | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return errno;
    // Not every device is an lp device; those that are not simply keep their own behaviour.
    ioctl(fd_, LPABORT, 1);
    claimedReady_ = busy_ = false;
    return 0;
  }

  int WaitWritable(long long timeoutMs, int alsoWake) override {
    int wait = static_cast<int>(timeoutMs > INT_MAX ? INT_MAX : timeoutMs);
    pollfd entries[2] = {{fd_, POLLOUT, 0}, {alsoWake, POLLIN, 0}};
    // The parallel port's driver cannot be polled: it reads as writable even while its last
    // write took nothing. After such a write it is tried again after a short pause instead.
    if (busy_) {
      if (wait == 0) return 0;
      busy_ = false;
      entries[0].fd = -1;
      wait = std::min(wait, kBusyPauseMs);
    }
    int ready = poll(entries, 2, wait);
    if (ready < 0) return errno == EINTR ? 0 : -errno;
    if (entries[1].revents != 0) return 0;
    if (entries[0].fd >= 0 && ready == 0) return 0;
    if (entries[0].fd >= 0 && (entries[0].revents & POLLNVAL)) return -EBADF;
    // POLLERR and POLLHUP are left to the write, which reports the errno that says why.
    claimedReady_ = true;
    return 1;
  }

  long Write(std::string_view bytes) override {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    int error = written < 0 ? errno : 0;
    bool claimedReady = std::exchange(claimedReady_, false);
    if (written >= 0) return static_cast<long>(written);
    busy_ = error == EAGAIN && claimedReady;
    return -error;
  }

  std::optional<int> Status() override {
    int status = 0;
    if (fd_ < 0 || ioctl(fd_, LPGETSTATUS, &status) != 0) return std::nullopt;
    return status;
  }

  int Close() override {
    int error = 0;
    if (fd_ >= 0 && close(fd_) != 0 && errno != EINTR) error = errno;
    fd_ = -1;
    return error;
  }

  long long NowMs() override { return MonotonicNowMs(); }

 private:
  static constexpr int kBusyPauseMs = 20;

  int fd_ = -1;
  bool claimedReady_ = false;  // the last poll said the device takes bytes
  bool busy_ = false;          // yet its write after it took nothing
};

}  // namespace

std::unique_ptr<DeviceIo> MakePosixDeviceIo() {
  return std::make_unique<PosixDeviceIo>();
}

}  // namespace wordview
