#include "tools/package_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace wordview::tools {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::filesystem::path> FindPackageFile(const std::filesystem::path& directory,
                                                     const std::string& name) {
  std::error_code error;
  std::filesystem::path exact = directory / name;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  std::optional<std::filesystem::path> found;
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    std::string candidate = item.path().filename().string();
    if (!SameIgnoringCase(candidate, name) || !item.is_regular_file(error)) continue;
    // Of several spellings the first in name order wins, so that the choice does not depend
    // on the order the directory lists them in.
    if (!found || candidate < found->filename().string()) found = item.path();
  }
  return found;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

}  // namespace wordview::tools
