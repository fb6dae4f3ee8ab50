#include "platform/unix/sibling_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/unix/temp_dir.h"

namespace wordview {
namespace {

// Runs each test in a fresh current directory, since a bare sibling name is looked for there.
class SiblingLauncherTest : public ::testing::Test {
 protected:
  SiblingLauncherTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
  }
  ~SiblingLauncherTest() override { std::filesystem::current_path(previous_); }

  TempDir dir;

 private:
  std::filesystem::path previous_;
};

TEST_F(SiblingLauncherTest, LocatesOnlyAnExecutableFileInTheCurrentDirectory) {
  struct Case {
    const char* name;
    std::string entry;  // what is created in the directory
    mode_t mode;        // 0: a directory
    std::string program;
    bool located;
  };
  const std::string script = "#!/bin/sh\nexit 0\n";
  const std::vector<Case> cases = {
      {"executable", "RORAZUZU", 0755, "RORAZUZU", true},
      {"other letter case", "rorazuzu", 0755, "RORAZUZU", true},
      {"missing", "OTHER", 0755, "RORAZUZU", false},
      {"not executable", "RORAZUZU", 0644, "RORAZUZU", false},
      {"a directory", "RORAZUZU", 0, "RORAZUZU", false},
      {"a path", "RORAZUZU", 0755, "./RORAZUZU", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(c.entry);
    if (c.mode == 0) {
      ::mkdir(c.entry.c_str(), 0755);
    } else {
      dir.Write(c.entry, script, c.mode);
    }
    SiblingLauncher launcher(c.program);
    EXPECT_EQ(launcher.LocateSibling(), c.located) << c.name;
    std::filesystem::remove_all(c.entry);
  }
}

TEST_F(SiblingLauncherTest, NeverLooksOnThePath) {
  // "sh" is on every PATH, but not in the current directory.
  SiblingLauncher launcher("sh");
  EXPECT_FALSE(launcher.LocateSibling());
  EXPECT_FALSE(launcher.RunSibling().empty());
}

TEST_F(SiblingLauncherTest, AProgramThatCannotStartReturnsWhy) {
  dir.Write("RORAZUZU", "not a program\n", 0755);
  SiblingLauncher launcher("RORAZUZU");
  ASSERT_TRUE(launcher.LocateSibling());
  EXPECT_EQ(launcher.RunSibling(), "Exec format error");
}

TEST_F(SiblingLauncherTest, RunsTheSiblingInPlaceOfTheProcess) {
  dir.Write("rorazuzu", "#!/bin/sh\necho ran > RAN.TXT\nexit 7\n", 0755);
  SiblingLauncher launcher("RORAZUZU");
  ASSERT_TRUE(launcher.LocateSibling());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    launcher.RunSibling();
    ::_exit(99);  // exec failed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(dir.Read("RAN.TXT"), "ran\n");
}

}  // namespace
}  // namespace wordview
