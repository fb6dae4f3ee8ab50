// `wordview-data new` gives a package that runs at once: wordview in it opens its glossary
// menu, reaches its notes, and hands over to its stand-in sibling.
#include <gtest/gtest.h>

#include <string>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

TEST(NewPackageTest, RunsToItsMenusAndHandsOverToItsSibling) {
  TemporaryDirectory dir;
  const std::string package = dir.path() + "/starter";
  PlainRun made = RunWithoutTerminal(WORDVIEW_BUILD_DIR "/tools/wordview-data", {"new", package},
                                     TerminalEnvironment(true));
  ASSERT_EQ(made.exitCode, 0) << made.output;

  Session s(WORDVIEW_BINARY, {}, package, TerminalEnvironment(true));
  ASSERT_TRUE(SendWhenReady(
      s,
      [&] {
        return s.ScreenText().find("My glossary of words and what they mean") != std::string::npos;
      },
      "3"))
      << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(
      s, [&] { return s.ScreenText().find("Press any key to start") != std::string::npos; },
      "\x0e"))
      << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(
      s, [&] { return s.ScreenText().find("Look up a range of words") != std::string::npos; }, "4"))
      << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(
      s,
      [&] {
        return s.ScreenText().find("My package of programs: the main menu") != std::string::npos;
      },
      "3"))
      << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(
      s, [&] { return s.ScreenText().find("My notes on using this package") != std::string::npos; },
      "2"))
      << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(
      s,
      [&] { return s.ScreenText().find("The second note, under heading 1.") != std::string::npos; },
      "x"))
      << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("SECOND NOTE"), std::string::npos) << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(
      s, [&] { return s.ScreenText().find("My notes on using this package") != std::string::npos; },
      "\x12"))
      << s.ScreenText();
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_NE(s.ScreenText().find("RORAZUZU: wordview left result code 4 in HANDOFF.BIN."),
            std::string::npos)
      << s.ScreenText();
}

}  // namespace
}  // namespace wordview::e2e
