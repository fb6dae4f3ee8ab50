/*
 * Runs ReplaceFiles on real files in temporary directories and checks what is left on disk after
 * success and after failure. Every test shares kNewPackage, whose order and sizes matter: the
 * 300-byte file is written first and the 3000-byte one second, so a failure can be placed in
 * either.
 */
#include "platform/unix/replaced_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/file_size_limit.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

mode_t Mode(const std::string& path) {
  // Zeroed first, so a failed lstat yields mode 0 and the comparison fails cleanly.
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

const std::vector<NewFile> kNewPackage = {{"WORDS.DAT", std::string(300, 'w')},
                                          {"TEXT.DAT", std::string(3000, 't')}};

TEST(ReplaceFilesTest, WritesEveryFileAndKeepsThePermissionsOfThoseItReplaces) {
  TempDir dir;
  dir.Write("WORDS.DAT", "old words", 0640);
  ReplaceFailure failure = ReplaceFiles(dir.path(), kNewPackage);
  EXPECT_EQ(failure.error, 0) << failure.path;
  std::map<std::string, std::string> expected = {{"WORDS.DAT", kNewPackage[0].bytes},
                                                 {"TEXT.DAT", kNewPackage[1].bytes}};
  EXPECT_EQ(dir.Contents(), expected);
  EXPECT_EQ(Mode(dir.File("WORDS.DAT")), 0640u);
  // umask() cannot read the mask without setting it, so it is set to 0 and put back at once; with
  // 022, for example, the expected mode is 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Mode(dir.File("TEXT.DAT")), 0666u & ~mask);
}

TEST(ReplaceFilesTest, ALinkInPlaceOfAFileIsReplacedNeverWrittenThrough) {
  // Each name takes a turn as the link, so both the first and the second rename meet one.
  for (const NewFile& linked : kNewPackage) {
    SCOPED_TRACE(linked.name);
    TempDir dir;
    TempDir users;
    users.Write("theirs", "the user's own file");
    ASSERT_EQ(::symlink(users.File("theirs").c_str(), dir.File(linked.name).c_str()), 0);
    EXPECT_EQ(ReplaceFiles(dir.path(), kNewPackage).error, 0);
    EXPECT_EQ(users.Read("theirs"), "the user's own file");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File(linked.name)));
    EXPECT_EQ(dir.Read(linked.name), linked.bytes);
  }
}

TEST(ReplaceFilesTest, AFailurePartOfTheWayLeavesEveryFileAsItWas) {
  // A file size limit stands for a disk that fills: each write past it fails with EFBIG.
  const rlim_t limits[] = {0, 1, 299, 300, 301, 2999};
  // Limits 0, 1 and 299 stop the first temporary file; 300, 301 and 2999 let its 300 bytes through
  // and stop the second short of 3000. Either way no rename has happened yet.
  for (rlim_t limit : limits) {
    SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
    TempDir dir;
    dir.Write("WORDS.DAT", "old words");
    dir.Write("TEXT.DAT", "old text");
    ASSERT_EQ(::symlink("WORDS.DAT", dir.File("LINK").c_str()), 0);
    const std::map<std::string, std::string> before = dir.Contents();
    EXPECT_TRUE(HoldsUnderFileSizeLimit(
        limit, [&] { return ReplaceFiles(dir.path(), kNewPackage).error == EFBIG; }));
    EXPECT_EQ(dir.Contents(), before);
  }
}

TEST(ReplaceFilesTest, ADirectoryOrAFifoWhereAFileGoesChangesNothing) {
  struct Case {
    const char* name;
    int (*make)(const char* path);
    int error;
  };
  const Case cases[] = {
      {"a directory", [](const char* path) { return ::mkdir(path, 0755); }, EISDIR},
      {"a FIFO", [](const char* path) { return ::mkfifo(path, 0644); }, EPERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("WORDS.DAT", "old words");
    // The obstacle stands at the second name, so WORDS.DAT keeps its old text only if the obstacle
    // is found before the first rename.
    ASSERT_EQ(c.make(dir.File("TEXT.DAT").c_str()), 0);
    ReplaceFailure failure = ReplaceFiles(dir.path(), kNewPackage);
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.path, dir.File("TEXT.DAT"));
    EXPECT_EQ(dir.Read("WORDS.DAT"), "old words");
    struct stat status {};
    ASSERT_EQ(::lstat(dir.File("TEXT.DAT").c_str(), &status), 0);
    EXPECT_FALSE(S_ISREG(status.st_mode)) << "replaced by a file";
    // directory_iterator lists dot files too, so a leftover temporary file would make the count 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
  }
}

}  // namespace
}  // namespace wordview
