// A fresh directory under the system's temporary directory for the tests of real files,
// removed with everything in it when the test ends.
#ifndef WORDVIEW_TESTING_TEMP_DIR_H_
#define WORDVIEW_TESTING_TEMP_DIR_H_

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace wordview {

// The whole content of the file at `path`, or "<missing>" when it cannot be opened.
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wordview-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Writes `content` byte for byte to the file `name`, with the given permission bits.
  void Write(const std::string& name, const std::string& content, mode_t mode = 0644) const {
    std::ofstream(File(name), std::ios::binary) << content;
    ::chmod(File(name).c_str(), mode);
  }
  // The file's bytes, or "<missing>" when it does not exist.
  std::string Read(const std::string& name) const { return ReadFileBytes(File(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
  // Every entry with its bytes (a link as "-> target"), to see that nothing changed, came or
  // went.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::string name = entry.path().filename().string();
      contents[name] =
          entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).string() : Read(name);
    }
    return contents;
  }

 private:
  std::string path_;
};

}  // namespace wordview

#endif  // WORDVIEW_TESTING_TEMP_DIR_H_
