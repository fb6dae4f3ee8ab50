#include "app/installed_demo.h"

#include "platform/file_names.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

namespace wordview {

namespace fs = std::filesystem;

namespace {

std::string Failure(const std::string& what, const fs::path& path, const std::error_code& error) {
  return "wordview: cannot " + what + " " + path.string() + ": " + error.message();
}

// The names in `directory`.
std::vector<std::string> NamesIn(const fs::path& directory, std::error_code& error) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string CopyMissing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (!fs::create_directories(to, error) && error) return Failure("create", to, error);
  if (!fs::is_directory(to, error)) {
    return Failure("use", to, std::make_error_code(std::errc::not_a_directory));
  }
  std::vector<std::string> present = NamesIn(to, error);
  if (error) return Failure("read", to, error);
  fs::directory_iterator entries(from, error);
  if (error) return Failure("read", from, error);
  for (const fs::directory_entry& entry : entries) {
    fs::path name = entry.path().filename();
    if (entry.is_directory(error)) {
      std::string problem = CopyMissing(entry.path(), to / name);
      if (!problem.empty()) return problem;
    } else if (std::none_of(present.begin(), present.end(), [&](const std::string& there) {
                 return SameIgnoringAsciiCase(there, name.string());
               })) {
      if (!fs::copy_file(entry.path(), to / name, error)) return Failure("write", to / name, error);
    }
  }
  return "";
}

}  // namespace

std::optional<fs::path> FindInstalledDemo(const fs::path& program,
                                          const fs::path& relativeToProgram,
                                          const fs::path& installed) {
  std::error_code error;
  fs::path beside = fs::weakly_canonical(program, error).parent_path() / relativeToProgram;
  if (!error && fs::is_directory(beside, error)) return beside.lexically_normal();
  if (fs::is_directory(installed, error)) return installed;
  return std::nullopt;
}

std::string CopyDemo(const fs::path& from, const fs::path& to) {
  std::string problem = CopyMissing(from, to);
  if (!problem.empty()) return problem;
  std::error_code error;
  // A link named HANDOFF.BIN counts as there, even when it leads nowhere: nothing is written
  // through it.
  if (fs::exists(fs::symlink_status(to / "HANDOFF.BIN", error))) return "";
  constexpr std::array<char, 16> kStartBlock = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0};
  std::ofstream block(to / "HANDOFF.BIN", std::ios::binary);
  block.write(kStartBlock.data(), kStartBlock.size());
  block.close();
  if (!block) {
    return Failure("write", to / "HANDOFF.BIN", std::error_code(errno, std::generic_category()));
  }
  return "";
}

}  // namespace wordview
