// The README's first promise: `make demo` starts wordview on the demo package in the glossary
// menu, in colour, with pauses a person can see, and the terminal comes back as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DemoEndToEndTest, MakeDemoOpensTheGlossaryMenuAndQuitsCleanly) {
  Session s("/usr/bin/make",
            {"-s", "--no-print-directory", "-C", WORDVIEW_SOURCE_DIR, "run-demo",
             "BUILD_DIR=" WORDVIEW_BUILD_DIR},
            WORDVIEW_SOURCE_DIR, TerminalEnvironment(true));
  pid_t wordview = FindDescendant(s, s.pid(), "wordview", 15s);
  ASSERT_NE(wordview, 0) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Glossary of computing and typography", 15s)) << s.ScreenText();
  // Request 0 with display kind 0: the collection D scheme, bright white on blue.
  EXPECT_EQ(s.Cell(1, 1).background, (Rgb{0x00, 0x00, 0xAA}));

  ASSERT_TRUE(WaitUntilReadingKey(s, 5s, wordview));
  s.Send("4");
  ASSERT_TRUE(s.WaitForText("main menu")) << s.ScreenText();
  EXPECT_EQ(s.Cell(1, 1).background, (Rgb{0xAA, 0x00, 0x00}));
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s, wordview));
  s.Send("5");
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_TRUE(SameSettings(s.CurrentSettings(), s.initialSettings()));

  // The demo set request 0, display kind 0 and delay factor 5; quitting leaves byte 0 at 0.
  std::string block = ReadBytes(std::string(WORDVIEW_BUILD_DIR) + "/demo-run/demo/HANDOFF.BIN");
  ASSERT_EQ(block.size(), 16u);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[5], 0);
  EXPECT_EQ(block[13], 5);
}

// What the tests see of the demo packages: every file under examples/ with its bytes and the
// moment it was last written.
std::map<std::string, std::string> ExamplesAsTestsSeeThem() {
  std::map<std::string, std::string> files;
  const std::filesystem::path examples = std::string(WORDVIEW_SOURCE_DIR) + "/examples";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
    if (!entry.is_regular_file()) continue;
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    files[std::filesystem::relative(entry.path(), examples).string()] =
        std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
        ReadBytes(entry.path().string());
  }
  return files;
}

// The README's two commands in a row: `make demo` (set-up, the build of what it needs, the run)
// driven to its end leaves the demo packages exactly as the tests copy them, so that `make test`
// afterwards sees what a fresh clone holds; the run's hand-off block is in the build folder.
TEST(DemoEndToEndTest, MakeDemoLeavesThePackagesTheTestsUseUntouched) {
  const std::map<std::string, std::string> before = ExamplesAsTestsSeeThem();
  // The run's copy goes into a folder of this test's own, out of the way of the other demo
  // tests' runs.
  TemporaryDirectory demoDir;
  Session s("/usr/bin/make",
            {"-s", "--no-print-directory", "-C", WORDVIEW_SOURCE_DIR, "demo",
             "BUILD_DIR=" WORDVIEW_BUILD_DIR, "DEMO_DIR=" + demoDir.path(),
             // The folder keeps the build type it was made with, so nothing is built anew.
             "CMAKE_FLAGS=-DCMAKE_BUILD_TYPE=" WORDVIEW_BUILD_TYPE},
            WORDVIEW_SOURCE_DIR, TerminalEnvironment(true));
  pid_t wordview = FindDescendant(s, s.pid(), "wordview", 120s);
  ASSERT_NE(wordview, 0) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Glossary of computing and typography", 15s)) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s, wordview));
  s.Send("4");
  ASSERT_TRUE(s.WaitForText("main menu")) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s, wordview));
  s.Send("5");
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);

  const std::map<std::string, std::string> after = ExamplesAsTestsSeeThem();
  for (const auto& [name, file] : after) {
    auto found = before.find(name);
    EXPECT_TRUE(found != before.end() && found->second == file)
        << "make demo wrote examples/" << name;
  }
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(ReadBytes(demoDir.path() + "/demo/HANDOFF.BIN").size(), 16u);
}

// `make demo-850` does the same for the second demo package, in its code page: the French
// glossary menu, the main menu and the farewell, each with its accented letters.
TEST(DemoEndToEndTest, MakeDemo850OpensTheFrenchGlossaryInItsCodePage) {
  Session s("/usr/bin/make",
            {"-s", "--no-print-directory", "-C", WORDVIEW_SOURCE_DIR, "run-demo-850",
             "BUILD_DIR=" WORDVIEW_BUILD_DIR},
            WORDVIEW_SOURCE_DIR, TerminalEnvironment(true));
  pid_t wordview = FindDescendant(s, s.pid(), "wordview", 15s);
  ASSERT_NE(wordview, 0) << s.ScreenText();
  ASSERT_TRUE(
      s.WaitForText("\xC3\x80 table ! Glossaire de la cuisine fran\xC3\xA7"
                    "aise",
                    15s))
      << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s, wordview));
  s.Send("4");
  ASSERT_TRUE(s.WaitForText("Paquet de d\xC3\xA9monstration wordview : menu principal"))
      << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s, 5s, wordview));
  s.Send("5");
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_TRUE(s.RowText(1).starts_with("Au revoir, et bon app\xC3\xA9tit !")) << s.ScreenText();
}

}  // namespace
}  // namespace wordview::e2e
