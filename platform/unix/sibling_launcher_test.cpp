/*
 * Checks which files the launcher agrees to start and what happens when it starts one or cannot.
 * The fixture moves the process into a temporary directory, where the tests create programs before
 * asking a SiblingLauncher to find them. Since a successful RunSibling never returns, it is made
 * to succeed only in a forked child; elsewhere it is called where it must fail.
 */
#include "platform/unix/sibling_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace wordview {
namespace {

// Runs each test in a fresh current directory, since a bare sibling name is looked for there.
class SiblingLauncherTest : public ::testing::Test {
 protected:
  SiblingLauncherTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
  }
  // This body runs before dir is destroyed, so the process has left the directory by then.
  ~SiblingLauncherTest() override { std::filesystem::current_path(previous_); }

  TempDir dir;

 private:
  std::filesystem::path previous_;
};

TEST_F(SiblingLauncherTest, LocatesOnlyAStartableProgramInTheCurrentDirectory) {
  struct Case {
    const char* name;
    std::string entry;  // what is created in the directory
    mode_t mode;        // 0: a directory
    std::string content;
    std::string program;
    bool located;
  };
  const std::string script = "#!/bin/sh\nexit 0\n";
  // Only the leading magic of a compiled program is looked at, so 64 bytes of the running test
  // binary are enough to be located.
  const std::string ownElf = ReadFileBytes("/proc/self/exe").substr(0, 64);
  // The interpreter runs from the first non-blank after "#!" to the next blank or newline: "#!
  // /bin/sh -e" gives /bin/sh, while "#!" followed by a newline gives an empty name, which is
  // refused.
  const std::vector<Case> cases = {
      {"executable", "RORAZUZU", 0755, script, "RORAZUZU", true},
      {"other letter case", "rorazuzu", 0755, script, "RORAZUZU", true},
      {"missing", "OTHER", 0755, script, "RORAZUZU", false},
      {"not executable", "RORAZUZU", 0644, script, "RORAZUZU", false},
      {"a directory", "RORAZUZU", 0, "", "RORAZUZU", false},
      {"a path", "RORAZUZU", 0755, script, "./RORAZUZU", true},
      {"interpreter after blanks", "RORAZUZU", 0755, "#!  /bin/sh -e\n", "RORAZUZU", true},
      {"a compiled program", "RORAZUZU", 0755, ownElf, "RORAZUZU", true},
      {"not a program", "RORAZUZU", 0755, "not a program\n", "RORAZUZU", false},
      {"empty", "RORAZUZU", 0755, "", "RORAZUZU", false},
      {"missing interpreter", "RORAZUZU", 0755, "#!/no/such/sh\n", "RORAZUZU", false},
      {"interpreter not executable", "RORAZUZU", 0755, "#!/etc/passwd\n", "RORAZUZU", false},
      {"no interpreter named", "RORAZUZU", 0755, "#!\n", "RORAZUZU", false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(c.entry);
    if (c.mode == 0) {
      ::mkdir(c.entry.c_str(), 0755);
    } else {
      dir.Write(c.entry, c.content, c.mode);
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
  // With nothing located, RunSibling searches again, fails and returns its message before reaching
  // exec.
  EXPECT_FALSE(launcher.RunSibling().empty());
}

TEST_F(SiblingLauncherTest, AProgramThatCannotStartReturnsWhy) {
  dir.Write("RORAZUZU", "#!/bin/sh\nexit 0\n", 0755);
  SiblingLauncher launcher("RORAZUZU");
  ASSERT_TRUE(launcher.LocateSibling());
  // Changed after it was found: exec's own verdict comes back.
  dir.Write("RORAZUZU", "not a program\n", 0755);
  // The path kept by LocateSibling goes to execv without a second check, and execv, unlike execvp,
  // does not hand an unrecognised file to a shell.
  EXPECT_EQ(launcher.RunSibling(), "Exec format error");
}

TEST_F(SiblingLauncherTest, RunsTheSiblingInPlaceOfTheProcess) {
  dir.Write("rorazuzu", "#!/bin/sh\necho ran > RAN.TXT\nexit 7\n", 0755);
  SiblingLauncher launcher("RORAZUZU");
  ASSERT_TRUE(launcher.LocateSibling());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // On success the script replaces the child here and its 7 becomes the exit status. A failed
    // child must not run on into the test framework, and 99 cannot be mistaken for 7.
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
