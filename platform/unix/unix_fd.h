// A file descriptor that is closed when it goes out of scope.
#ifndef WORDVIEW_PLATFORM_UNIX_UNIX_FD_H_
#define WORDVIEW_PLATFORM_UNIX_UNIX_FD_H_

#include <unistd.h>

#include <utility>

namespace wordview {

// Copying is deleted and a move leaves -1 in the source, so two objects do not close the same
// descriptor.
class UnixFd {
 public:
  explicit UnixFd(int fd = -1) : fd_(fd) {}
  UnixFd(UnixFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UnixFd& operator=(UnixFd&& other) noexcept {
    // Without this check a self-move would close the descriptor and keep -1.
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UnixFd(const UnixFd&) = delete;
  UnixFd& operator=(const UnixFd&) = delete;
  ~UnixFd() { Close(); }

  // Ownership stays here: the caller must not close the result.
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_UNIX_FD_H_
