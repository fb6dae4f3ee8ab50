// Nothing but a regular file is taken where a data file or the hand-off block belongs: a FIFO
// (which would block the open), a device (which never ends) or a directory is refused at once
// with its own code, by every way the Unix machine opens those files.
#include "platform/unix/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/unix/directory_files.h"
#include "platform/unix/handoff_file.h"
#include "platform/unix/unix_error.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

// The code a call raised, 0 when it raised nothing.
int CodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const PlatformError& error) {
    return error.code();
  }
  return 0;
}

TEST(RegularFileTest, AnythingButARegularFileIsRefusedAtOnceByEveryOpen) {
  struct Node {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const std::vector<Node> nodes = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"directory", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
      {"link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
      {"link to /dev/null",
       [](const std::string& path) { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); }},
  };
  struct Use {
    const char* name;
    std::function<void(const TempDir& dir)> open;
  };
  const std::vector<Use> uses = {
      {"data file", [](const TempDir& dir) { DirectoryFiles(dir.path()).ReadWholeFile("X.DAT"); }},
      {"data file by another case",
       [](const TempDir& dir) { DirectoryFiles(dir.path()).ReadWholeFile("x.dat"); }},
      {"text file", [](const TempDir& dir) { DirectoryFiles(dir.path()).OpenRecordFile("X.DAT"); }},
      {"hand-off read", [](const TempDir& dir) { HandOffFile(dir.File("X.DAT")).ReadByte(0); }},
      {"hand-off write",
       [](const TempDir& dir) { HandOffFile(dir.File("X.DAT")).WriteByte(0, 4); }},
  };
  for (const Node& node : nodes) {
    for (const Use& use : uses) {
      TempDir dir;
      node.make(dir.File("X.DAT"));
      auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(CodeOf([&] { use.open(dir); }), kErrorNotAFile)
          << use.name << " on a " << node.name;
      // A blocked open would never come back; one that came back after waiting is as wrong.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
          << use.name << " on a " << node.name;
    }
  }
}

TEST(RegularFileTest, ARegularFileOpensAndBlocksAsUsual) {
  TempDir dir;
  dir.Write("X.DAT", "data");
  ASSERT_EQ(::symlink(dir.File("X.DAT").c_str(), dir.File("LINK.DAT").c_str()), 0);
  for (const char* name : {"X.DAT", "LINK.DAT"}) {
    UnixFd fd = OpenRegularFile(dir.File(name), O_RDONLY);
    ASSERT_TRUE(fd.valid()) << name;
    EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0) << name;
    EXPECT_NE(::fcntl(fd.get(), F_GETFD) & FD_CLOEXEC, 0) << name;
  }
  EXPECT_FALSE(OpenRegularFile(dir.File("MISSING.DAT"), O_RDONLY).valid());
  EXPECT_EQ(errno, ENOENT);
}

TEST(RegularFileTest, NoFileIsCreatedThroughALinkToNothing) {
  struct Use {
    const char* name;
    std::function<void(const TempDir& dir)> open;
  };
  const std::vector<Use> uses = {
      {"text file", [](const TempDir& dir) { DirectoryFiles(dir.path()).OpenRecordFile("X.DAT"); }},
      {"text file by another case",
       [](const TempDir& dir) { DirectoryFiles(dir.path()).OpenRecordFile("x.dat"); }},
      {"hand-off write",
       [](const TempDir& dir) { HandOffFile(dir.File("X.DAT")).WriteByte(0, 4); }},
  };
  for (const Use& use : uses) {
    SCOPED_TRACE(use.name);
    {
      TempDir dir;
      ASSERT_EQ(::symlink(dir.File("ELSEWHERE").c_str(), dir.File("X.DAT").c_str()), 0);
      try {
        use.open(dir);
        ADD_FAILURE() << "a link to nothing was opened";
      } catch (const PlatformError& error) {
        EXPECT_EQ(error.code(), kErrorDiskFailure);
        EXPECT_NE(std::string(error.what()).find("X.DAT"), std::string::npos) << error.what();
      }
      EXPECT_FALSE(dir.Exists("ELSEWHERE"));
    }
    {
      // A link to a file that exists is the user's own doing, and is followed.
      TempDir dir;
      dir.Write("ELSEWHERE", "");
      ASSERT_EQ(::symlink(dir.File("ELSEWHERE").c_str(), dir.File("X.DAT").c_str()), 0);
      EXPECT_EQ(CodeOf([&] { use.open(dir); }), 0);
      EXPECT_EQ(dir.Read("ELSEWHERE").size(), use.name[0] == 'h' ? 16u : 0u);
    }
  }
}

// Runs `call` in a child process with the rights of an ordinary user (nobody) and gives back
// the code it raised, or -1 when the child could not take those rights.
int CodeAsOrdinaryUser(const std::function<void()>& call) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(255);
    ::_exit(CodeOf(call));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return code == 255 ? -1 : code;
}

TEST(RegularFileTest, AFileThatMayNotBeReadIsPermissionRefused) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  dir.Write("X.DAT", "data", 0);
  const std::vector<std::pair<const char*, std::function<void()>>> uses = {
      {"data file", [&] { DirectoryFiles(dir.path()).ReadWholeFile("X.DAT"); }},
      {"text file", [&] { DirectoryFiles(dir.path()).OpenRecordFile("X.DAT"); }},
      {"hand-off read", [&] { HandOffFile(dir.File("X.DAT")).ReadByte(0); }},
      {"hand-off write", [&] { HandOffFile(dir.File("X.DAT")).WriteByte(0, 4); }},
  };
  for (const auto& [name, use] : uses) {
    int code = CodeAsOrdinaryUser(use);
    if (code == -1) GTEST_SKIP() << "cannot take an ordinary user's rights here";
    EXPECT_EQ(code, kErrorPermissionDenied) << name;
  }
}

TEST(DirectoryFilesBoundTest, AFileLargerThanTheBoundIsRefusedBeforeItIsRead) {
  TempDir dir;
  // Sparse files: only their size matters, the disk holds next to nothing.
  auto sized = [&](const std::string& name, off_t size) {
    dir.Write(name, "");
    ASSERT_EQ(::truncate(dir.File(name).c_str(), size), 0);
  };
  const auto bound = static_cast<off_t>(kMaxDataFileBytes);
  sized("AT.DAT", bound);
  sized("OVER.DAT", bound + 1);
  sized("HUGE.DAT", off_t{1} << 36);
  DirectoryFiles files(dir.path());
  EXPECT_EQ(files.ReadWholeFile("AT.DAT").value_or("").size(), kMaxDataFileBytes);
  EXPECT_EQ(CodeOf([&] { files.ReadWholeFile("OVER.DAT"); }), kErrorOutOfMemory);
  EXPECT_EQ(CodeOf([&] { files.ReadWholeFile("HUGE.DAT"); }), kErrorOutOfMemory);
}

}  // namespace
}  // namespace wordview
