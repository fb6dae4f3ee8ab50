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
  // Each key once the screen shows its text: the printing dialogue and back, the main menu,
  // a note under its heading, and out with Ctrl+R.
  struct Step {
    const char* shown;
    const char* key;
  };
  const Step steps[] = {
      {"My glossary of words and what they mean", "3"},
      {"Press any key to start", "\x0e"},
      {"Look up a range of words", "4"},
      {"My package of programs: the main menu", "3"},
      {"My notes on using this package", "2"},
      {"The second note, under heading 1.", "x"},
      {"My notes on using this package", "\x12"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(SendWhenReady(
        s, [&] { return s.ScreenText().find(step.shown) != std::string::npos; }, step.key))
        << step.shown << "\n"
        << s.ScreenText();
    if (std::string(step.key) == "x") {
      EXPECT_NE(s.ScreenText().find("SECOND NOTE"), std::string::npos) << s.ScreenText();
    }
  }
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_NE(s.ScreenText().find("RORAZUZU: wordview left result code 4 in HANDOFF.BIN."),
            std::string::npos)
      << s.ScreenText();
}

}  // namespace
}  // namespace wordview::e2e
