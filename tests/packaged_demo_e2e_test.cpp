// The Debian package on its own: unpacked into a scratch directory as `dpkg -x` leaves it, its
// wordview copies the demo package it carries into a new directory with --demo, shows the
// glossary menu there, and the demo's sibling starts the same packaged wordview again; any
// user runs the demos installed read-only by name.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program a process runs, as the kernel knows it.
std::string RunningProgram(pid_t pid) {
  std::error_code error;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
}

// The packaged wordview's PATH: its own bin folder first, so the sibling restarts it.
std::vector<std::string> PackagedEnvironment(const std::string& root) {
  std::vector<std::string> environment;
  for (const std::string& variable : TerminalEnvironment(true)) {
    if (!variable.starts_with("PATH=")) environment.push_back(variable);
  }
  environment.push_back("PATH=" + root + "/usr/bin:/usr/bin:/bin");
  return environment;
}

// Waits for the glossary menu, goes to the main menu, and presses `item` there.
void ThroughTheMainMenu(Session& s, const std::string& item) {
  ASSERT_TRUE(s.WaitForText("Glossary of computing and typography", 15s)) << s.ScreenText();
  EXPECT_EQ(s.Cell(1, 1).background, vga::kBlue) << "the collection D colour scheme";
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s));
  s.Send("4");
  ASSERT_TRUE(s.WaitForText("main menu", 15s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s));
  s.Send(item);
}

TEST(PackagedDemoTest, RunsTheDemoFromTheUnpackedPackageAlone) {
  const std::string root = WORDVIEW_PACKAGE_ROOT;
  const std::string wordview = root + "/usr/bin/wordview";
  ASSERT_TRUE(fs::exists(wordview)) << wordview << " is missing: the package_build test unpacks it";
  TemporaryDirectory scratch;
  const std::string demo = scratch.path() + "/my demo";

  Session s(wordview, {"--demo", demo}, scratch.path(), PackagedEnvironment(root));
  ThroughTheMainMenu(s, "1");  // leave with result code 5: the demo's sibling runs
  ASSERT_TRUE(s.WaitForText("RORAZUZU - the next program", 15s)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Your choice:", 5s)) << s.ScreenText();
  EXPECT_TRUE(s.ScreenText().find("result code        5") != std::string::npos) << s.ScreenText();
  s.Send("0\r");  // start wordview again on the glossary menu

  ASSERT_TRUE(s.WaitForText("Glossary of computing and typography", 15s)) << s.ScreenText();
  EXPECT_EQ(RunningProgram(s.pid()), fs::canonical(wordview).string())
      << "the sibling did not find the packaged wordview";
  ThroughTheMainMenu(s, "5");  // quit
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_TRUE(SameSettings(s.CurrentSettings(), s.initialSettings()));

  // The demo package is now the user's, with the block --demo started it on (delay factor 5)
  // and the result the run left there.
  for (const char* name : {"RODARIZA.DAT", "INIT.DAT", "PWORDSDC.DAT", "DTEXT.DAT", "PWORDSRf.DAT",
                           "RTEXT.DAT", "RORAZUZU", "src/collection-d.txt"}) {
    EXPECT_EQ(ReadBytes(demo + "/" + name), ReadBytes(DemoFile(name))) << name;
  }
  std::string block = ReadBytes(demo + "/HANDOFF.BIN");
  ASSERT_EQ(block.size(), 16u);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[13], 5);
}

// The PDF destination runs the wordview-print that came in the same package, found beside the
// packaged wordview with nothing of the package on the PATH. A hand-off block already in the
// directory is the user's and stays: here one without pauses.
TEST(PackagedDemoTest, PrintsToAPdfWithThePackagesOwnPrintTool) {
  const std::string root = WORDVIEW_PACKAGE_ROOT;
  TemporaryDirectory scratch;
  const std::string demo = scratch.path() + "/demo";
  fs::create_directories(demo);
  const std::array<std::uint8_t, 16> block = HandOffBlock(0, 0, 0);
  std::ofstream(demo + "/HANDOFF.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(block.data()), block.size());

  std::vector<std::string> environment;
  for (const std::string& variable : TerminalEnvironment(true)) {
    if (!variable.starts_with("PATH=")) environment.push_back(variable);
  }
  environment.push_back("PATH=/usr/bin:/bin");
  Session s(root + "/usr/bin/wordview", {"--demo", demo, "--printer", "pdf:listing.pdf"},
            scratch.path(), environment);
  const DemoMessages messages = LoadDemoMessages();
  ASSERT_TRUE(s.WaitForText("Glossary of computing and typography", 15s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s));
  s.Send("3");
  ASSERT_TRUE(s.WaitForText(messages[6], 15s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForText("Glossary of computing and typography", 30s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 30s));
  s.Send("4");
  ASSERT_TRUE(s.WaitForText("main menu", 15s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s));
  s.Send("5");
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);

  EXPECT_EQ(ReadBytes(demo + "/HANDOFF.BIN").substr(1),
            std::string(reinterpret_cast<const char*>(block.data()), block.size()).substr(1))
      << "the user's hand-off block was replaced";
  EXPECT_EQ(ReadBytes(demo + "/listing.pdf").substr(0, 5), "%PDF-") << "no PDF was written";
}

// The second demo package, as its manual page runs it: the packaged packages copied whole
// (its sibling is the first package's, beside it) and wordview started there in code page 850.
TEST(PackagedDemoTest, RunsTheCodePage850DemoFromACopyOfTheExamples) {
  const std::string root = WORDVIEW_PACKAGE_ROOT;
  const fs::path examples = root + "/usr/share/wordview/packages";
  if (!fs::exists(examples / "demo-850")) GTEST_SKIP() << "this build has no second demo package";
  TemporaryDirectory scratch;
  fs::copy(examples, scratch.path() + "/examples", fs::copy_options::recursive);
  Session s(root + "/usr/bin/wordview", {"--code-page", "850"},
            scratch.path() + "/examples/demo-850", PackagedEnvironment(root));
  ASSERT_TRUE(s.WaitForText("table ! Glossaire de la cuisine française", 15s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s));
  s.Send("4");
  ASSERT_TRUE(s.WaitForText("menu principal", 15s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s));
  s.Send("\x12");  // Ctrl+R: leave with result code 4, through the first package's sibling
  ASSERT_TRUE(s.WaitForText("RORAZUZU - the next program", 15s)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Your choice:", 5s)) << s.ScreenText();
  s.Send("q\r");
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
}

// The demo packages as the Debian package installs them, for every user: run by name, read
// only, by an ordinary user with nothing copied. --list-packages shows both; each run keeps
// the user's hand-off block (started from the demo's block, the package having none) in the
// user's state folder and writes nothing into the package.
TEST(PackagedDemoTest, AnyUserRunsTheInstalledDemosByName) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the package as a user who may not write it";
  }
  constexpr int kUser = 65534;
  const std::string root = WORDVIEW_PACKAGE_ROOT;
  const fs::path packages = root + "/usr/share/wordview/packages";
  TemporaryDirectory scratch;
  const fs::path home = scratch.path() + "/home";
  fs::create_directories(home);
  ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
  ASSERT_EQ(chown(home.c_str(), kUser, kUser), 0);
  std::vector<std::string> environment;
  for (const std::string& variable : PackagedEnvironment(root)) {
    if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_")) {
      environment.push_back(variable);
    }
  }
  environment.push_back("HOME=" + home.string());
  environment.push_back("XDG_DATA_DIRS=" + root + "/usr/share");
  auto asUser = [&](std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--reuid=" + std::to_string(kUser), "--regid=" + std::to_string(kUser),
                 "--clear-groups", "--", root + "/usr/bin/wordview"});
    return std::make_unique<Session>("/usr/bin/setpriv", args, scratch.path(), environment);
  };
  auto namesIn = [](const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      names.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };

  std::unique_ptr<Session> list = asUser({"--list-packages"});
  ASSERT_TRUE(list->WaitForExit(15s));
  EXPECT_EQ(list->ExitCode(), 0);
  for (const char* name : {"demo", "demo-850"}) {
    EXPECT_NE(list->output().find(std::string(name) + "\t" + (packages / name).string() + "\r\n"),
              std::string::npos)
        << list->output();
  }

  struct Case {
    const char* name;
    std::vector<std::string> extra;
    const char* menu;
    const char* mainMenu;
  };
  const Case cases[] = {
      {"demo", {}, "Glossary of computing and typography", "main menu"},
      {"demo-850", {"--code-page", "850"}, "Glossaire de la cuisine française", "menu principal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path package = packages / c.name;
    const std::vector<std::string> installed = namesIn(package);
    std::vector<std::string> args = {"--package", c.name};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::unique_ptr<Session> s = asUser(args);
    ASSERT_TRUE(s->WaitForText(c.menu, 15s)) << s->ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(*s, 5s));
    s->Send("4");
    ASSERT_TRUE(s->WaitForText(c.mainMenu, 15s)) << s->ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(*s, 5s));
    s->Send("\x12");  // Ctrl+R: leave with result code 4 for the package's sibling
    ASSERT_TRUE(s->WaitForText("RORAZUZU - the next program", 15s)) << s->ScreenText();
    ASSERT_TRUE(s->WaitForText("Your choice:", 5s)) << s->ScreenText();
    EXPECT_NE(s->ScreenText().find("result code        4"), std::string::npos) << s->ScreenText();
    s->Send("q\r");
    ASSERT_TRUE(s->WaitForExit(15s)) << s->ScreenText();
    EXPECT_EQ(s->ExitCode(), 0);

    const fs::path state = home / ".local/state/wordview" / package.relative_path();
    std::string block = ReadBytes((state / "HANDOFF.BIN").string());
    ASSERT_EQ(block.size(), 16u) << "no block in " << state;
    EXPECT_EQ(block[0], 4) << "the result code";
    EXPECT_EQ(block[13], 5) << "not started from the demo's block (delay factor 5)";
    EXPECT_EQ(namesIn(package), installed) << "the run wrote into the package";
  }
}

}  // namespace
}  // namespace wordview::e2e
