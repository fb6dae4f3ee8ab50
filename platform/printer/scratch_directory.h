// A fresh directory for one test of the printer destinations, removed with its contents
// afterwards.
#ifndef WORDVIEW_PLATFORM_PRINTER_SCRATCH_DIRECTORY_H_
#define WORDVIEW_PLATFORM_PRINTER_SCRATCH_DIRECTORY_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace wordview {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wordview-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string Path(const std::string& name) const { return (path_ / name).string(); }

  // The whole content of a file, or "<missing>".
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_SCRATCH_DIRECTORY_H_
