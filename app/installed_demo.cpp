/*
 * Locates the installed demo package and fills a user's directory from it. CopyDemo first has
 * CopyMissing walk the package folder by folder, adding the files whose names are absent, and only
 * then deals with HANDOFF.BIN, so a block that came with the package counts as present. Errors
 * travel upwards as finished messages, the empty string meaning success, and the first one stops
 * the work with the files copied so far left in place.
 */
#include "app/installed_demo.h"

#include "platform/file_names.h"
#include "platform/handoff_block.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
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
  // If the directory cannot be opened, the loop runs zero times and `error` is set, so an empty
  // result alone does not prove an empty directory.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string CopyMissing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  // create_directories also returns false when the directory already exists; only false together
  // with an error is a failure.
  if (!fs::create_directories(to, error) && error) return Failure("create", to, error);
  if (!fs::is_directory(to, error)) {
    return Failure("use", to, std::make_error_code(std::errc::not_a_directory));
  }
  // Listed once, before anything is copied, so files added by this call are not taken for the
  // user's.
  std::vector<std::string> present = NamesIn(to, error);
  if (error) return Failure("read", to, error);
  fs::directory_iterator entries(from, error);
  if (error) return Failure("read", from, error);
  for (const fs::directory_entry& entry : entries) {
    fs::path name = entry.path().filename();
    if (entry.is_directory(error)) {
      // A link in the folder's place is the user's, and leads elsewhere: nothing is copied
      // through it.
      if (fs::is_symlink(fs::symlink_status(to / name, error))) continue;
      std::string problem = CopyMissing(entry.path(), to / name);
      if (!problem.empty()) return problem;
    } else if (std::none_of(present.begin(), present.end(), [&](const std::string& there) {
                 return SameIgnoringAsciiCase(there, name.string());
               })) {
      // Without an overwrite option copy_file fails on an existing target instead of replacing it.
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
  // Links are resolved before the parent is taken: /usr/bin/wordview with ../share/x gives
  // /usr/bin/../share/x, returned as /usr/share/x.
  fs::path beside = fs::weakly_canonical(program, error).parent_path() / relativeToProgram;
  if (!error && fs::is_directory(beside, error)) return beside.lexically_normal();
  if (fs::is_directory(installed, error)) return installed;
  return std::nullopt;
}

std::string CopyDemo(const fs::path& from, const fs::path& to) {
  std::string problem = CopyMissing(from, to);
  if (!problem.empty()) return problem;
  std::error_code error;
  const fs::path block = to / "HANDOFF.BIN";
  fs::file_status status = fs::symlink_status(block, error);
  // A link in the block's place would have the run write into whatever it leads to: it gives
  // way to a block of the package's own. A file of the user's stays as it is.
  if (fs::is_symlink(status)) {
    if (!fs::remove(block, error)) return Failure("replace", block, error);
  } else if (fs::exists(status)) {
    return "";
  }
  // O_EXCL makes the open fail if anything, even a link, has taken the name since the check above.
  int fd = ::open(block.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool written = fd >= 0 && ::write(fd, kDemoStartBlock.data(), kDemoStartBlock.size()) ==
                                static_cast<ssize_t>(kDemoStartBlock.size());
  // Saved at once, because close may overwrite errno.
  int reason = errno;
  if (fd >= 0 && ::close(fd) != 0 && written) {
    written = false;
    reason = errno;
  }
  if (!written) return Failure("write", block, std::error_code(reason, std::generic_category()));
  return "";
}

}  // namespace wordview
