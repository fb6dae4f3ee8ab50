// Per-user state for a package that is not the user's to write (one installed for everyone
// under /usr/share, say): the hand-off block and the default printer file then live in the
// user's state folder, $XDG_STATE_HOME/wordview (default ~/.local/state/wordview), in a
// folder of their own for each package, named by the package's path below it. The package's
// own files are never written.
#ifndef WORDVIEW_PLATFORM_UNIX_USER_STATE_H_
#define WORDVIEW_PLATFORM_UNIX_USER_STATE_H_

#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/unix/handoff_file.h"
#include "platform/unix/package_search.h"

namespace wordview {

// Makes `folder` and every folder above it that is missing, private to the user. Returns 0,
// or the errno of the first failure (ENOTDIR where a file stands in the way).
int MakeFolders(const std::filesystem::path& folder);

// Whether this process may create and change files in `folder`.
bool FolderIsWritable(const std::filesystem::path& folder);

// The state folder of the package at the absolute path `package`: the package's path
// below $XDG_STATE_HOME/wordview (or $HOME/.local/state/wordview). Nothing when neither
// variable gives an absolute folder.
std::optional<std::filesystem::path> StateFolderOf(const std::filesystem::path& package,
                                                   const VariableLookup& environment);

// The hand-off block in a state folder. Before the first read or write the folder is made
// and, when it holds no block yet, the block is seeded: a copy of the package's own block
// (`packageBlock`), or the demo's start block where the package has none. Two sessions
// seeding at once both end with the same whole block.
class StateHandOffFile : public HandOffStore {
 public:
  StateHandOffFile(std::filesystem::path stateFolder, std::filesystem::path packageBlock);
  // Raise PlatformError when the folder cannot be made ("cannot make the state folder
  // DIR: why") or the block cannot be seeded, read or written.
  std::uint8_t ReadByte(int offset) override;
  void WriteByte(int offset, std::uint8_t value) override;

  // Where the block is.
  std::filesystem::path BlockPath() const { return stateFolder_ / "HANDOFF.BIN"; }

 private:
  void Prepare();

  std::filesystem::path stateFolder_;
  std::filesystem::path packageBlock_;
  HandOffFile block_;
  bool prepared_ = false;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_USER_STATE_H_
