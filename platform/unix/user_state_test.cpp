#include "platform/unix/user_state.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/environment_of.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process as an ordinary user (the nobody account when the tests run
// as root, whose permission checks would let everything through) and returns what it
// returned, or -1 when the child could not become that user.
int AsOrdinaryUser(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(255);
    }
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

TEST(UserStateTest, EachPackagePathHasItsOwnStateFolder) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    const char* package;
    std::string folder;  // "" for none
  };
  const std::vector<Case> cases = {
      {"default",
       {{"HOME", "/home/ann"}},
       "/usr/share/wordview/packages/demo",
       "/home/ann/.local/state/wordview/usr/share/wordview/packages/demo"},
      {"own state home",
       {{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "/state"}},
       "/srv/room 2/glossary",
       "/state/wordview/srv/room 2/glossary"},
      {"relative state home is left out",
       {{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "state"}},
       "/p",
       "/home/ann/.local/state/wordview/p"},
      {"no home", {}, "/usr/share/wordview/packages/demo", ""},
  };
  for (const Case& c : cases) {
    std::optional<fs::path> folder = StateFolderOf(c.package, EnvironmentOf(c.variables));
    EXPECT_EQ(folder ? folder->string() : "", c.folder) << c.name;
  }
}

// The block starts as the package's own (a copy; the package's file is never written), or
// as the demo's start block where the package has none; one already in the state folder is
// the user's and stays.
TEST(UserStateTest, TheBlockIsSeededOnceFromThePackage) {
  const std::string demoStart(kDemoStartBlock.begin(), kDemoStartBlock.end());
  std::string distinct;
  for (int i = 0; i < 16; ++i) distinct.push_back(static_cast<char>(0xC0 + i));
  struct Case {
    const char* name;
    std::optional<std::string> packageBlock;
    std::optional<std::string> stateBlock;
    std::string seeded;  // the state block before wordview writes to it
  };
  const std::vector<Case> cases = {
      {"package's block", distinct, std::nullopt, distinct},
      {"short package block", distinct.substr(0, 5), std::nullopt,
       distinct.substr(0, 5) + std::string(11, '\0')},
      {"no package block", std::nullopt, std::nullopt, demoStart},
      {"user's block stays", distinct, std::string(16, '\x07'), std::string(16, '\x07')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir.File("package"));
    if (c.packageBlock) dir.Write("package/HANDOFF.BIN", *c.packageBlock, 0444);
    const fs::path state = dir.File("state/wordview/package");
    if (c.stateBlock) {
      fs::create_directories(state);
      dir.Write("state/wordview/package/HANDOFF.BIN", *c.stateBlock);
    }
    StateHandOffFile block(state, dir.File("package/HANDOFF.BIN"));
    EXPECT_EQ(block.ReadByte(13), static_cast<std::uint8_t>(c.seeded[13]));
    EXPECT_EQ(ReadFileBytes(block.BlockPath()), c.seeded);
    block.WriteByte(0, 4);
    std::string written = c.seeded;
    written[0] = 4;
    EXPECT_EQ(ReadFileBytes(block.BlockPath()), written);
    EXPECT_EQ(dir.Read("package/HANDOFF.BIN"), c.packageBlock.value_or("<missing>"));
    EXPECT_EQ(std::distance(fs::directory_iterator(state), fs::directory_iterator()), 1)
        << "something was left beside the block";
  }
}

// A link to nothing in the block's place is the user's: the block is never made through it,
// wherever it leads, and the first write is the report of a block that cannot be opened.
TEST(UserStateTest, ALinkToNothingInTheBlocksPlaceMakesNoFile) {
  TempDir dir;
  fs::create_directory(dir.File("package"));
  dir.Write("package/HANDOFF.BIN", std::string(16, '\x07'));
  const fs::path state = dir.File("state/wordview/package");
  fs::create_directories(state);
  fs::create_directory(dir.File("elsewhere"));
  const std::string target = dir.File("elsewhere/made-through-the-link");
  ASSERT_EQ(::symlink(target.c_str(), (state / "HANDOFF.BIN").c_str()), 0);
  StateHandOffFile block(state, dir.File("package/HANDOFF.BIN"));
  block.ReadByte(0);
  try {
    block.WriteByte(0, 4);
    ADD_FAILURE() << "a block written through a link to nothing";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot open " + (state / "HANDOFF.BIN").string() + ": No such file or directory");
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_symlink(state / "HANDOFF.BIN"));
  EXPECT_EQ(dir.Read("package/HANDOFF.BIN"), std::string(16, '\x07'));
}

// A state folder that cannot be made ends the run with the platform's code and a line that
// names the folder and why.
TEST(UserStateTest, AFolderThatCannotBeMadeIsAPlatformError) {
  TempDir dir;
  fs::create_directory(dir.File("package"));
  dir.Write("state", "a file where the state folder belongs");
  fs::create_directories(dir.File("home/.local"));
  ::chmod(dir.File("home/.local").c_str(), 0555);
  ::chmod(dir.path().c_str(), 0755);
  struct Case {
    const char* name;
    std::string folder;
    int code;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a file in its place", dir.File("state/wordview/package"), kErrorDiskFailure,
       "Not a directory"},
      {"a read-only home", dir.File("home/.local/state/wordview/package"), kErrorPermissionDenied,
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = AsOrdinaryUser([&c, &dir] {
      StateHandOffFile block(c.folder, dir.File("package/HANDOFF.BIN"));
      try {
        block.ReadByte(0);
      } catch (const PlatformError& error) {
        std::string expected = "cannot make the state folder " + c.folder + ": " + c.why;
        if (error.what() != expected) {
          std::fprintf(stderr, "got: %s\n", error.what());
          return 2;
        }
        return error.code() == c.code ? 0 : 3;
      }
      return 1;
    });
    EXPECT_EQ(result, 0) << "1: no error, 2: other words, 3: other code, -1: no ordinary user";
  }
}

TEST(UserStateTest, APackageFolderOfAnotherUserCannotBeWritten) {
  TempDir dir;
  fs::create_directory(dir.File("shared"));
  ::chmod(dir.File("shared").c_str(), 0755);
  fs::create_directory(dir.File("open"));
  ::chmod(dir.File("open").c_str(), 0777);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(AsOrdinaryUser([&dir] {
              return (FolderIsWritable(dir.File("shared")) ? 1 : 0) +
                     (FolderIsWritable(dir.File("open")) ? 0 : 2);
            }),
            0);
}

}  // namespace
}  // namespace wordview
