// The screen at the end of a run, in a terminal with an alternate screen: a run that ends in
// the shell gives the shell its own screen back with the program's last line below it in
// plain text; a run that hands over to the sibling leaves its last frame on the shell's
// screen, where the sibling goes on from it; --keep-screen, WORDVIEW_KEEP_SCREEN=1 and a
// terminal without an alternate screen keep the last screen as on the PC.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr char kEnterAlternate[] = "\x1b[?1049h";
constexpr char kLeaveAlternate[] = "\x1b[?1049l";
constexpr char kCtrlC[] = "\x03";
constexpr char kCtrlR[] = "\x12";

bool RowHas(const Session& s, int row, const std::string& text) {
  return s.RowText(row).find(text) != std::string::npos;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Everything the terminal shows: every row as a person sees it, and the cursor.
std::string ScreenAndColours(const Session& s) {
  std::string all;
  for (int row = 1; row <= s.rows(); ++row) all += RowAsSeen(s, row) + "\n";
  return all + "cursor " + std::to_string(s.Cursor().row) + "," + std::to_string(s.Cursor().column);
}

class ScreenGivenBackTest : public ::testing::Test {
 protected:
  // wordview on the demo package from the glossary menu, in a terminal that has an alternate
  // screen; `extra` are more options, `environment` more variables (a TERM replaces the
  // harness's).
  std::unique_ptr<Session> Start(const std::vector<std::string>& extra,
                                 const std::vector<std::string>& environment = {},
                                 const std::string& directory = "", int rows = 25,
                                 bool asShellJob = false) {
    demo_.WriteHandOff(HandOffBlock(0, 0, 1));
    std::vector<std::string> args = {"--sibling", demo_.WriteSibling()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> variables = TerminalEnvironment(true);
    for (const std::string& variable : environment) {
      if (variable.starts_with("TERM="))
        std::erase_if(variables, [](const std::string& v) { return v.starts_with("TERM="); });
      variables.push_back(variable);
    }
    auto session = std::make_unique<Session>(WORDVIEW_BINARY, args,
                                             directory.empty() ? demo_.path() : directory,
                                             variables, rows, 80, asShellJob);
    session->EnableAlternateScreen();
    return session;
  }

  bool AtGlossaryMenu(Session& s) {
    return SendWhenReady(
        s, [&] { return RowHas(s, 4, messages_[22]); }, "");
  }

  // From the glossary menu to the main menu and out with item 5.
  bool Quit(Session& s) {
    return AtGlossaryMenu(s) &&
           SendWhenReady(
               s, [&] { return RowHas(s, 4, messages_[22]); }, "4") &&
           SendWhenReady(
               s, [&] { return RowHas(s, 4, messages_[36]); }, "5") &&
           s.WaitForExit(10s);
  }

  DemoCopy demo_;
  DemoMessages messages_ = LoadDemoMessages();
};

// Quitting: the farewell was drawn on the alternate screen, and the shell's screen comes back
// with the farewell on its first line in the terminal's own colours and the prompt below it.
TEST_F(ScreenGivenBackTest, QuittingGivesTheShellItsScreenWithTheFarewellBelow) {
  auto session = Start({});
  Session& s = *session;
  ASSERT_TRUE(AtGlossaryMenu(s)) << s.ScreenText();
  EXPECT_TRUE(s.OnAlternateScreen()) << "the menu is drawn on the alternate screen";
  ASSERT_TRUE(Quit(s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_FALSE(s.OnAlternateScreen());
  EXPECT_EQ(s.output().find(kEnterAlternate), 0u) << "entered before anything is drawn";
  EXPECT_EQ(Trimmed(s.RowText(1)), messages_[10]) << s.ScreenText();
  EXPECT_TRUE(s.Cell(1, 1).defaultForeground && s.Cell(1, 1).defaultBackground)
      << "the farewell is plain text";
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Trimmed(s.RowText(row)), "") << "row " << row;
  EXPECT_EQ(s.Cursor().row, 2);
  EXPECT_EQ(s.Cursor().column, 1);
  EXPECT_TRUE(s.Cursor().visible);
  EXPECT_FALSE(demo_.SiblingSaw().has_value());
  ExpectSameTerminalSettings(s.initialSettings(), s.CurrentSettings());
}

// The error report: its line in plain text on the shell's screen, the words about it below.
TEST_F(ScreenGivenBackTest, TheErrorReportsLineStaysReadableOnTheShellsScreen) {
  TemporaryDirectory empty;
  auto session = Start({}, {}, empty.path());
  Session& s = *session;
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 1);
  EXPECT_FALSE(s.OnAlternateScreen());
  EXPECT_NE(s.output().find(kLeaveAlternate), std::string::npos);
  EXPECT_TRUE(std::regex_match(Trimmed(s.RowText(1)), std::regex(" 53 LINE  [1-9][0-9]*")))
      << s.ScreenText();
  EXPECT_TRUE(s.Cell(1, 2).defaultForeground && s.Cell(1, 2).defaultBackground);
  EXPECT_TRUE(s.RowText(2).starts_with("wordview: error 53: RODARIZA.DAT is not in "))
      << s.ScreenText();
}

// Ctrl+C at the size notice: the shell's screen back, nothing of the notice left on it.
TEST_F(ScreenGivenBackTest, CtrlCAtTheSizeNoticeGivesTheShellItsScreen) {
  auto session = Start({}, {}, "", 20);
  Session& s = *session;
  ASSERT_TRUE(SendWhenReady(
      s, [&] { return RowHas(s, 1, "80 x 24"); }, kCtrlC))
      << s.ScreenText();
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 130);
  EXPECT_FALSE(s.OnAlternateScreen());
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(Trimmed(s.RowText(row)), "") << "row " << row;
  ExpectSameTerminalSettings(s.initialSettings(), s.CurrentSettings());
}

// Stopped from outside, wordview gives the shell its screen; continued, it takes its own again
// and draws it anew there.
TEST_F(ScreenGivenBackTest, AStopGivesTheShellItsScreenAndTheContinueTakesItBack) {
  auto session = Start({}, {}, "", 25, /*asShellJob=*/true);
  Session& s = *session;
  ASSERT_TRUE(AtGlossaryMenu(s)) << s.ScreenText();
  ASSERT_TRUE(s.OnAlternateScreen());
  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitFor([&] { return s.Stopped(); })) << "the program did not stop";
  EXPECT_TRUE(s.WaitFor([&] { return !s.OnAlternateScreen(); })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find(messages_[22]), std::string::npos) << s.ScreenText();
  s.Signal(SIGCONT);
  EXPECT_TRUE(s.WaitFor([&] { return s.OnAlternateScreen() && RowHas(s, 4, messages_[22]); }))
      << s.ScreenText();
  ASSERT_TRUE(Quit(s)) << s.ScreenText();
  EXPECT_EQ(Trimmed(s.RowText(1)), messages_[10]) << s.ScreenText();
}

// Where the last screen is kept, as on the PC: the farewell stays in the main menu's red
// with the prompt below it, and the alternate screen is never entered.
TEST_F(ScreenGivenBackTest, TheLastScreenIsKeptWhereAskedOrWhereThereIsNoAlternateScreen) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"--keep-screen", {"--keep-screen"}, {}},
      {"WORDVIEW_KEEP_SCREEN=1", {}, {"WORDVIEW_KEEP_SCREEN=1"}},
      {"the Linux console", {}, {"TERM=linux"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = Start(c.extra, c.environment);
    Session& s = *session;
    ASSERT_TRUE(Quit(s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(s.output().find(kEnterAlternate), std::string::npos);
    EXPECT_EQ(Trimmed(s.RowText(1)), messages_[10]) << s.ScreenText();
    EXPECT_FALSE(s.Cell(1, 1).defaultBackground) << "the farewell keeps its colours";
    EXPECT_FALSE(s.Cell(13, 40).defaultBackground) << "the screen keeps its colours";
    EXPECT_EQ(s.Cursor().row, 2);
  }
}

// Leaving with a result code: the sibling finds on the shell's screen exactly the last frame
// it finds where the screen is kept, every cell and colour and the cursor.
TEST_F(ScreenGivenBackTest, TheSiblingFindsTheLastFrameOnTheShellsScreen) {
  std::string kept;
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "screen kept" : "alternate screen");
    auto session =
        Start(keep ? std::vector<std::string>{"--keep-screen"} : std::vector<std::string>{});
    Session& s = *session;
    std::filesystem::remove(demo_.File("sibling-saw.txt"));
    ASSERT_TRUE(AtGlossaryMenu(s)) << s.ScreenText();
    s.Send(kCtrlR);
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    ASSERT_TRUE(demo_.SiblingSaw().has_value()) << "the sibling ran";
    EXPECT_FALSE(s.OnAlternateScreen());
    EXPECT_TRUE(RowHas(s, 4, messages_[22])) << s.ScreenText();
    if (keep) {
      kept = ScreenAndColours(s);
    } else {
      EXPECT_NE(s.output().find(kEnterAlternate), std::string::npos);
      EXPECT_EQ(ScreenAndColours(s), kept);
    }
  }
}

}  // namespace
}  // namespace wordview::e2e
