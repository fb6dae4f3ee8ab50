/*
 * Works out where a package's per-user state lives and seeds the hand-off block there.
 * StateFolderOf only computes a path; the disk is first touched by ReadByte or WriteByte, which go
 * through Prepare to MakeFolders and, where no block stands yet, to SeedOf. MakeFolders reports by
 * errno, which Prepare turns into the exception built by UnixError.
 */
#include "platform/unix/user_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/handoff_block.h"
#include "platform/unix/regular_file.h"
#include "platform/unix/unix_error.h"
#include "platform/unix/unix_fd.h"

namespace wordview {

namespace fs = std::filesystem;

namespace {}  // namespace

int MakeFolders(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    // Grows the path one part at a time: /a/b tries /, then /a, then /a/b, and those already there
    // answer EEXIST.
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0) continue;
    int error = errno;
    struct stat status {};
    if (error != EEXIST) return error;
    // stat follows links, so a link to a folder is accepted as a folder.
    if (::stat(made.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
  }
  return 0;
}

namespace {

// The first bytes of the package's own block (up to 16), or the demo's start block where
// the package has none.
std::string SeedOf(const fs::path& packageBlock) {
  UnixFd fd = OpenRegularFile(packageBlock, O_RDONLY);
  if (!fd.valid()) {
    // Only a missing block falls back to the demo's; one that cannot be opened is an error, not an
    // absence.
    if (errno != ENOENT) throw UnixError(errno, "cannot open", packageBlock);
    return std::string(kDemoStartBlock.begin(), kDemoStartBlock.end());
  }
  std::string bytes(kHandOffBlockSize, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw UnixError(errno, "cannot read", packageBlock);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return bytes;  // a short block reads as zeros
}

}  // namespace

bool FolderIsWritable(const fs::path& folder) {
  // AT_EACCESS tests the effective user, the one file calls are judged by. Creating an entry needs
  // both write and search permission.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::optional<fs::path> StateFolderOf(const fs::path& package, const VariableLookup& environment) {
  auto variable = [&environment](const char* name) -> const char* {
    const char* value = environment ? environment(name) : nullptr;
    // Unset, empty and relative values all count as absent, so a relative XDG_STATE_HOME falls
    // through to HOME.
    return value != nullptr && *value == '/' ? value : nullptr;
  };
  fs::path base;
  if (const char* stateHome = variable("XDG_STATE_HOME")) {
    base = stateHome;
  } else if (const char* home = variable("HOME")) {
    base = fs::path(home) / ".local/state";
  } else {
    return std::nullopt;
  }
  // relative_path drops the leading slash, since appending an absolute path would discard the
  // base. With HOME=/h and no XDG_STATE_HOME, /usr/share/pkg gives
  // /h/.local/state/wordview/usr/share/pkg.
  return (base / "wordview" / package.relative_path()).lexically_normal();
}

// BlockPath() reads stateFolder_, so that member must stay declared before block_.
StateHandOffFile::StateHandOffFile(fs::path stateFolder, fs::path packageBlock)
    : stateFolder_(std::move(stateFolder)),
      packageBlock_(std::move(packageBlock)),
      block_(BlockPath()) {}

std::uint8_t StateHandOffFile::ReadByte(int offset) {
  Prepare();
  return block_.ReadByte(offset);
}

void StateHandOffFile::WriteByte(int offset, std::uint8_t value) {
  Prepare();
  block_.WriteByte(offset, value);
}

void StateHandOffFile::Prepare() {
  if (prepared_) return;
  if (int error = MakeFolders(stateFolder_); error != 0) {
    throw UnixError(error, "cannot make the state folder", stateFolder_);
  }
  const fs::path block = BlockPath();
  struct stat status {};
  if (::lstat(block.c_str(), &status) != 0) {
    if (errno != ENOENT) throw UnixError(errno, "cannot examine", block);
    // Written whole beside the block and linked into place, so that a session that comes
    // at the same moment finds either no block or all of it, and the first one made stays.
    std::string seed = SeedOf(packageBlock_);
    // The spare is in the same folder because a hard link cannot cross file systems; mkstemp fills
    // in the X's in place.
    std::string spare = (stateFolder_ / "HANDOFF.BIN.XXXXXX").string();
    UnixFd fd(::mkstemp(spare.data()));
    if (!fd.valid()) throw UnixError(errno, "cannot write in", stateFolder_);
    bool whole = ::write(fd.get(), seed.data(), seed.size()) == static_cast<ssize_t>(seed.size());
    int error = whole ? 0 : (errno != 0 ? errno : ENOSPC);
    // link refuses to replace an existing name, so EEXIST means another session's block is there
    // and counts as success.
    if (whole && ::link(spare.c_str(), block.c_str()) != 0 && errno != EEXIST) error = errno;
    ::unlink(spare.c_str());
    if (error != 0) throw UnixError(error, "cannot write", block);
  }
  // Set last, so that after an exception the next access tries again from the start.
  prepared_ = true;
}

}  // namespace wordview
