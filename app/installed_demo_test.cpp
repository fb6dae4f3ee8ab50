/*
 * Runs the demo lookup and copy against real temporary directories, with the package in the source
 * tree as the model. The tests cover where the package is found, what a fresh copy holds, which of
 * the user's files and links survive, and the exact wording of failures. Each test builds its own
 * TempDir, so none depends on another having run.
 */
#include "app/installed_demo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wordview {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(WORDVIEW_SOURCE_DIR) / "examples/demo";

// Permission bits only. The struct starts zeroed, so a file that cannot be examined gives 0 and
// fails the check for execute bits.
mode_t Mode(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

TEST(InstalledDemoTest, IsFoundBesideTheProgramThenAtTheInstallPlace) {
  TempDir dir;
  fs::create_directories(dir.File("usr/bin"));
  fs::create_directories(dir.File("usr/share/wordview/packages/demo"));
  fs::create_directories(dir.File("elsewhere/bin"));
  fs::create_directories(dir.File("configured"));
  dir.Write("usr/bin/wordview", "", 0755);
  // The link sits in a tree with no share folder of its own, so the package is found only if the
  // link is followed to usr/bin first.
  fs::create_symlink(dir.File("usr/bin/wordview"), dir.File("elsewhere/bin/wordview"));
  const fs::path relative = "../share/wordview/packages/demo";
  // The last two cases name a program that does not exist: its path still resolves, the folder
  // beside it is missing, and the result depends on `installed` alone.
  struct Case {
    const char* what;
    std::string program;
    std::string installed;
    std::optional<fs::path> found;
  } cases[] = {
      {"unpacked tree", dir.File("usr/bin/wordview"), dir.File("none"),
       fs::path(dir.File("usr/share/wordview/packages/demo"))},
      {"through a link to the program", dir.File("elsewhere/bin/wordview"), dir.File("none"),
       fs::path(dir.File("usr/share/wordview/packages/demo"))},
      {"program moved away", dir.File("elsewhere/bin/other"), dir.File("configured"),
       fs::path(dir.File("configured"))},
      {"nowhere", dir.File("elsewhere/bin/other"), dir.File("none"), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindInstalledDemo(c.program, relative, c.installed), c.found) << c.what;
  }
}

TEST(InstalledDemoTest, CopiesThePackageWithItsSourcesAndStartBlock) {
  TempDir dir;
  // Neither `new` nor `new/demo` exists yet, so the copy has to create both levels.
  const std::string to = dir.File("new/demo");
  ASSERT_EQ(CopyDemo(kDemo, to), "");
  for (const char* name : {"RODARIZA.DAT", "INIT.DAT", "PWORDSDC.DAT", "DTEXT.DAT", "PWORDSRf.DAT",
                           "RTEXT.DAT", "RORAZUZU", "src/collection-d.txt", "src/messages.txt"}) {
    EXPECT_EQ(ReadFileBytes(to + "/" + name), ReadFileBytes((kDemo / name).string())) << name;
  }
  EXPECT_EQ(Mode(to + "/RORAZUZU") & 0111, 0111u) << "the sibling must stay executable";
  // The length is given because the block is mostly zero bytes and a plain literal would end at
  // the first; the 5 is at offset 13.
  EXPECT_EQ(ReadFileBytes(to + "/HANDOFF.BIN"),
            std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\5\0\0", 16));
}

TEST(InstalledDemoTest, KeepsTheUsersFilesWhateverTheirLetterCase) {
  TempDir dir;
  // Differs from the package's RODARIZA.DAT in case only, while INIT.DAT below matches exactly;
  // both must block the copy.
  dir.Write("rodariza.dat", "mine");
  dir.Write("INIT.DAT", "my settings");
  dir.Write("HANDOFF.BIN", "block");
  fs::create_directories(dir.File("src"));
  dir.Write("src/messages.txt", "my sources");
  ASSERT_EQ(CopyDemo(kDemo, dir.path()), "");
  EXPECT_EQ(dir.Read("rodariza.dat"), "mine");
  EXPECT_FALSE(dir.Exists("RODARIZA.DAT")) << "a copy would shadow the user's own file";
  EXPECT_EQ(dir.Read("INIT.DAT"), "my settings");
  EXPECT_EQ(dir.Read("HANDOFF.BIN"), "block");
  EXPECT_EQ(dir.Read("src/messages.txt"), "my sources");
  // `src` existed with one file in it, so this shows that an existing folder is filled up rather
  // than skipped whole.
  EXPECT_EQ(dir.Read("src/settings.txt"), ReadFileBytes((kDemo / "src/settings.txt").string()));
  EXPECT_EQ(dir.Read("DTEXT.DAT"), ReadFileBytes((kDemo / "DTEXT.DAT").string()));
}

TEST(InstalledDemoTest, WritesNothingThroughTheUsersLinks) {
  const std::string startBlock("\0\0\0\0\0\0\0\0\0\0\0\0\0\5\0\0", 16);
  // The first round leaves the link dangling, the second gives it a target. Both must end with a
  // real block, and in the second the target must keep its text.
  for (bool blockLeadsToAFile : {false, true}) {
    SCOPED_TRACE(blockLeadsToAFile ? "block linked to a file" : "block linked to nothing");
    TempDir dir;
    fs::create_directories(dir.File("demo"));
    fs::create_directories(dir.File("elsewhere"));
    if (blockLeadsToAFile) dir.Write("elsewhere-block", "the user's own file");
    fs::create_symlink(dir.File("elsewhere-block"), dir.File("demo/HANDOFF.BIN"));
    // A dangling link in another letter case still counts as an entry of that name, so DTEXT.DAT
    // is not copied and nothing appears at the link's target.
    fs::create_symlink(dir.File("elsewhere-text"), dir.File("demo/dtext.dat"));
    fs::create_directory_symlink(dir.File("elsewhere"), dir.File("demo/src"));
    ASSERT_EQ(CopyDemo(kDemo, dir.File("demo")), "");
    EXPECT_EQ(dir.Read("elsewhere-block"), blockLeadsToAFile ? "the user's own file" : "<missing>");
    EXPECT_FALSE(dir.Exists("elsewhere-text"));
    EXPECT_TRUE(fs::is_empty(dir.File("elsewhere"))) << "copied into a linked folder";
    EXPECT_TRUE(dir.Exists("demo/RODARIZA.DAT"));
    // The block the run will write is a file of the package's own.
    EXPECT_FALSE(fs::is_symlink(dir.File("demo/HANDOFF.BIN")));
    EXPECT_EQ(dir.Read("demo/HANDOFF.BIN"), startBlock);
  }
}

TEST(InstalledDemoTest, ReportsWhatCannotBeUsedWithTheSystemsReason) {
  TempDir dir;
  dir.Write("plain", "x");
  // Two ways for creation to fail: the target itself is a plain file, then a plain file stands
  // where its parent folder should be.
  EXPECT_EQ(CopyDemo(kDemo, dir.File("plain")),
            "wordview: cannot create " + dir.File("plain") + ": Not a directory");
  EXPECT_EQ(CopyDemo(kDemo, dir.File("plain/demo")),
            "wordview: cannot create " + dir.File("plain/demo") + ": Not a directory");
  // Here the target can be created, so the message names the source instead.
  EXPECT_EQ(CopyDemo(dir.File("none"), dir.File("demo")),
            "wordview: cannot read " + dir.File("none") + ": No such file or directory");
}

}  // namespace
}  // namespace wordview
