// A small file system mounted for a test and filled to its last byte, so that a write under
// it fails with "No space left on device" as on a full disk; unmounted when the test ends.
#ifndef WORDVIEW_TESTING_FULL_FILE_SYSTEM_H_
#define WORDVIEW_TESTING_FULL_FILE_SYSTEM_H_

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace wordview {

class FullFileSystem {
 public:
  explicit FullFileSystem(const std::string& path) : path_(path) {
    std::filesystem::create_directory(path_);
    if (mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    int fd = open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }
  ~FullFileSystem() {
    if (mounted_) umount(path_.c_str());
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace wordview

#endif  // WORDVIEW_TESTING_FULL_FILE_SYSTEM_H_
