// `wordview-data new` gives a package that runs at once in a real terminal: wordview in it
// opens its glossary menu and hands over to its stand-in sibling. The roads through its menus
// are the package's own script, which wordview-script's tests run.
#include <gtest/gtest.h>

#include <string>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

TEST(NewPackageTest, OpensItsGlossaryMenuAndHandsOverToItsSibling) {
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
      "\x12"))  // Ctrl+R
      << s.ScreenText();
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_NE(s.ScreenText().find("RORAZUZU: wordview left result code 4 in HANDOFF.BIN."),
            std::string::npos)
      << s.ScreenText();
}

}  // namespace
}  // namespace wordview::e2e
