// The device calls of a Unix machine. The device is opened without blocking, so that an open
// never hangs on a printer that does not answer, then switched to blocking writes; the lp
// driver is put in abort mode so that a printer error fails the write instead of being
// retried inside the kernel without end.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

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
    int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return 0;
  }

  int WaitWritable(long long timeoutMs) override {
    pollfd entry{fd_, POLLOUT, 0};
    int ready = poll(&entry, 1, static_cast<int>(timeoutMs > INT_MAX ? INT_MAX : timeoutMs));
    if (ready < 0) return errno == EINTR ? 0 : -errno;
    if (ready == 0) return 0;
    if (entry.revents & POLLNVAL) return -EBADF;
    // POLLERR and POLLHUP are left to the write, which reports the errno that says why.
    return 1;
  }

  long Write(std::string_view bytes) override {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    return written < 0 ? -errno : static_cast<long>(written);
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
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<DeviceIo> MakePosixDeviceIo() {
  return std::make_unique<PosixDeviceIo>();
}

}  // namespace wordview
