// The README's first promise: `make demo` starts wordview on the demo package in the glossary
// menu, in colour, with pauses a person can see, and the terminal comes back as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
  std::string block = ReadBytes(std::string(WORDVIEW_SOURCE_DIR) + "/examples/demo/HANDOFF.BIN");
  ASSERT_EQ(block.size(), 16u);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[5], 0);
  EXPECT_EQ(block[13], 5);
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
