// A package installed for everyone, read-only, run by name by a user who may not write it:
// the user's hand-off block and printed jobs go to the user's state folder, the package's
// own files stay as installed, and a state folder that cannot be made ends in the fatal
// report with a line naming it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"
#include "tests/login_services.h"

namespace wordview::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kCtrlD[] = "\x04";
// The ordinary user the tests run wordview as when they run as root.
constexpr int kUserId = 65534;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The demo package installed read-only by name (made read-only for its owner too where the
// tests do not run as root), and a home for the user who runs it.
class SharedPackage {
 public:
  SharedPackage() {
    ::chmod(root_.path().c_str(), 0755);
    dataDirs_ = InstallDemoReadOnly(root_.path());
    package_ = dataDirs_ / "wordview/packages/demo";
    home_ = fs::path(root_.path()) / "home";
    fs::create_directory(home_);
    if (geteuid() == 0) {
      EXPECT_EQ(::chown(home_.c_str(), kUserId, kUserId), 0) << "the home is not the user's";
    } else {
      // Not root: the package is the tester's own, made read-only.
      for (const fs::directory_entry& entry : fs::directory_iterator(package_)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
      }
      fs::permissions(package_, fs::perms::owner_write, fs::perm_options::remove);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(package_)) {
      installed_.push_back(entry.path().filename().string() + ":" + ReadBytes(entry.path()));
    }
  }
  ~SharedPackage() { fs::permissions(package_, fs::perms::owner_all, fs::perm_options::add); }

  // wordview --package demo as the ordinary user, with `extra` variables.
  std::unique_ptr<Session> Run(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> environment;
    for (const std::string& variable : TerminalEnvironment(true)) {
      if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_")) {
        environment.push_back(variable);
      }
    }
    environment.push_back("HOME=" + home_.string());
    environment.push_back("XDG_DATA_DIRS=" + dataDirs_.string());
    for (const std::string& variable : extra) environment.push_back(variable);
    std::vector<std::string> args = {"--package", "demo"};
    std::string binary = WORDVIEW_BINARY;
    if (geteuid() == 0) {
      args.insert(args.begin(),
                  {"--reuid=" + std::to_string(kUserId), "--regid=" + std::to_string(kUserId),
                   "--clear-groups", "--", binary});
      binary = "/usr/bin/setpriv";
    }
    return std::make_unique<Session>(binary, args, root_.path(), environment);
  }

  // The package's files as installed, each "NAME:bytes".
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(package_)) {
      files.push_back(entry.path().filename().string() + ":" + ReadBytes(entry.path()));
    }
    return files;
  }
  const std::vector<std::string>& installed() const { return installed_; }
  const fs::path& package() const { return package_; }
  const fs::path& home() const { return home_; }
  std::string path() const { return root_.path(); }

 private:
  TemporaryDirectory root_;
  fs::path dataDirs_;
  fs::path package_;
  fs::path home_;
  std::vector<std::string> installed_;
};

TEST(SharedPackageTest, AUsersBlockAndJobsGoToTheUsersStateFolder) {
  if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "running as root without setpriv: no ordinary user to run wordview as";
  }
  SharedPackage shared;
  const fs::path state = shared.home() / ".local/state/wordview" / shared.package().relative_path();
  std::unique_ptr<Session> s = shared.Run();
  ASSERT_TRUE(s->WaitForText("Print the glossary", 15s)) << s->ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(*s, 5s));
  s->Send("3");
  ASSERT_TRUE(s->WaitForText("Press any key to start", 10s)) << s->ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(*s, 5s));
  s->Send("\r");
  ASSERT_TRUE(SendWhenReady(
      *s, [&] { return s->ScreenText().find("Print the glossary") != std::string::npos; }, kCtrlD));
  // Result code 6 goes to the package's sibling, which reads the user's block.
  ASSERT_TRUE(s->WaitForText("RORAZUZU - the next program", 15s)) << s->ScreenText();
  EXPECT_NE(s->ScreenText().find("result code        6"), std::string::npos) << s->ScreenText();
  ASSERT_TRUE(s->WaitForText("Your choice:", 5s)) << s->ScreenText();
  s->Send("q\r");
  ASSERT_TRUE(s->WaitForExit(15s)) << s->ScreenText();
  EXPECT_EQ(s->ExitCode(), 0);

  std::string block = ReadBytes(state / "HANDOFF.BIN");
  ASSERT_EQ(block.size(), 16u) << "no block in " << state;
  const std::array<std::uint8_t, 16> seed = HandOffBlock(0, 0, 0);
  EXPECT_EQ(block[0], 6) << "the result code";
  EXPECT_EQ(block.substr(7), std::string(seed.begin() + 7, seed.end()))
      << "the block was not the package's copy";
  std::string listing = ReadBytes(state / "PRINTER.PRN");
  EXPECT_NE(listing.find("@ SIGN"), std::string::npos) << "no listing in " << state;
  EXPECT_EQ(shared.Files(), shared.installed()) << "the package's files were written";
  struct stat status {};
  ASSERT_EQ(::stat(state.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u) << "the state folder is the user's alone";
  if (geteuid() == 0) {
    EXPECT_EQ(status.st_uid, static_cast<uid_t>(kUserId));
  }
  EXPECT_NE(s->output().find("wordview: " + shared.package().string() +
                             " cannot be written, so its hand-off block and print jobs are kept "
                             "in " +
                             state.string()),
            std::string::npos)
      << s->output();
}

TEST(SharedPackageTest, AStateFolderThatCannotBeMadeIsTheFatalReport) {
  if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "running as root without setpriv: no ordinary user to run wordview as";
  }
  SharedPackage shared;
  std::ofstream(shared.home() / "state-file") << "a file where the state folder belongs";
  fs::create_directories(shared.home() / "locked");
  fs::permissions(shared.home() / "locked",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct Case {
    const char* name;
    std::string stateHome;
    std::string line;
  };
  const std::string below = "/wordview" + shared.package().string();
  const std::vector<Case> cases = {
      {"a file in its place", (shared.home() / "state-file").string(),
       "wordview: error 71: the hand-off block: cannot make the state folder " +
           (shared.home() / "state-file").string() + below + ": Not a directory"},
      {"a read-only home", (shared.home() / "locked").string(),
       "wordview: error 70: the hand-off block: cannot make the state folder " +
           (shared.home() / "locked").string() + below + ": Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Session> s = shared.Run({"XDG_STATE_HOME=" + c.stateHome});
    ASSERT_TRUE(s->WaitForExit(15s)) << s->ScreenText();
    EXPECT_EQ(s->ExitCode(), 1);
    EXPECT_NE(s->output().find(c.line), std::string::npos) << s->output();
    EXPECT_EQ(shared.Files(), shared.installed());
  }
}

}  // namespace
}  // namespace wordview::e2e
