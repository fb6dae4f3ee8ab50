// wordview in a terminal of 24 rows (the default window of xterm and many others): every
// screen of the demo shows as 24 rows of the 25-row screen, drawn exactly, the cursor inside
// them, and nothing beyond them. Each screen is checked against the same run in a terminal of
// 25 rows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

struct Run {
  DemoCopy demo;
  std::unique_ptr<Session> session;
};

// A key typed once the screen shows a text (UTF-8) and the program reads a key.
struct Step {
  const char* shown;
  const char* key;
};

// wordview on its own copy of the demo package, started with `request`, in a terminal of
// `rows` rows, taken through `steps`, and at rest where `last` shows (empty: at its end).
std::unique_ptr<Run> RunWith(int rows, std::uint8_t request, const std::vector<Step>& steps,
                             const std::string& last, const std::vector<std::string>& options) {
  auto run = std::make_unique<Run>();
  run->demo.WriteHandOff(HandOffBlock(request, 0, 1));
  std::vector<std::string> args = {"--sibling", run->demo.WriteSibling()};
  args.insert(args.end(), options.begin(), options.end());
  run->session = std::make_unique<Session>(WORDVIEW_BINARY, args, run->demo.path(),
                                           TerminalEnvironment(true), rows);
  Session& s = *run->session;
  for (const Step& step : steps) {
    EXPECT_TRUE(s.WaitForText(step.shown, 10s) && WaitUntilReadingKey(s, 10s))
        << rows << " rows, before " << step.key << ":\n"
        << s.ScreenText();
    s.Send(step.key);
  }
  if (last.empty()) {
    EXPECT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  } else {
    EXPECT_TRUE(s.WaitForText(last, 10s) && WaitUntilReadingKey(s, 10s)) << rows << " rows:\n"
                                                                         << s.ScreenText();
  }
  return run;
}

TEST(TwentyFourRowsTest, EveryScreenShowsTheRowsThatHoldTheCursorAndTheLatestChange) {
  const Step menuD = {"Glossary of computing and typography", ""};
  const Step firstWord = {"First word of the range", ""};
  const Step lastWord = {"Last word of the range", ""};
  const Step morePages = {"More words follow", ""};
  auto then = [](Step step, const char* key) { return Step{step.shown, key}; };
  struct Case {
    const char* screen;
    std::uint8_t request;
    std::vector<Step> steps;
    std::string last;  // what the screen shows at the end; empty: the program has ended
    int top;           // the first of the 25 rows the view shows
    std::vector<std::string> options = {};
  };
  const Case cases[] = {
      {"the collection D menu", 0, {}, menuD.shown, 2},
      {"asking for the first word of a range, under the title row",
       0,
       {then(menuD, "1")},
       firstWord.shown,
       1},
      {"a word typed", 0, {then(menuD, "1"), then(firstWord, "b")}, "from A):  b", 1},
      {"asking for the last word",
       0,
       {then(menuD, "1"), then(firstWord, "b"), {"from A):  b", "\r"}},
       lastWord.shown,
       1},
      {"a page of a range, its prompt on row 25",
       0,
       {then(menuD, "1"), then(firstWord, "\r"), then(lastWord, "\r")},
       morePages.shown,
       2},
      {"the next page",
       0,
       {then(menuD, "1"), then(firstWord, "\r"), then(lastWord, "\r"), then(morePages, " ")},
       "ASCENDER",
       2},
      {"browsing the whole collection", 0, {then(menuD, "2")}, morePages.shown, 2},
      {"the print dialogue under the title row",
       0,
       {then(menuD, "3")},
       "Press any key to start",
       1},
      {"the main menu", 0, {then(menuD, "4")}, "wordview demo package: main menu", 2},
      {"the information line", 0, {then(menuD, "\x01")}, "Ctrl+E main menu", 2},
      {"the collection R menu", 3, {}, "Notes on using the demo package", 2},
      {"a collection R entry",
       3,
       {{"Notes on using the demo package", "2"}},
       "Press any key to return",
       2},
      {"the farewell, the screen kept",
       0,
       {then(menuD, "4"), {"wordview demo package: main menu", "5"}},
       "",
       1,
       {"--keep-screen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    auto whole = RunWith(25, c.request, c.steps, c.last, c.options);
    auto viewed = RunWith(24, c.request, c.steps, c.last, c.options);
    Session& full = *whole->session;
    Session& view = *viewed->session;
    // Both programs wait for a key; what they wrote last may still be on its way to the
    // emulators, so both are read until the view shows its rows or the deadline passes.
    auto shown = [&] {
      for (int row = 1; row <= 24; ++row) {
        if (RowAsSeen(view, row) != RowAsSeen(full, row + c.top - 1)) return false;
      }
      return true;
    };
    for (auto deadline = std::chrono::steady_clock::now() + 3s;
         !shown() && std::chrono::steady_clock::now() < deadline;) {
      full.WaitFor(shown, 20ms);
      view.WaitFor(shown, 20ms);
    }
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(RowAsSeen(view, row), RowAsSeen(full, row + c.top - 1))
          << "row " << row << " of the view\n"
          << view.ScreenText() << "the whole screen:\n"
          << full.ScreenText();
    }
    EXPECT_EQ(view.Cursor().visible, full.Cursor().visible);
    if (full.Cursor().visible) {
      EXPECT_EQ(view.Cursor().row, full.Cursor().row - c.top + 1);
      EXPECT_EQ(view.Cursor().column, full.Cursor().column);
    }
    // Nothing addressed to a 25th row, never the notice of a terminal too small, and never
    // a request to grow.
    static const std::regex kRow25("\x1b\\[25(;[0-9]+)?[Hfd]");
    EXPECT_FALSE(std::regex_search(view.output(), kRow25));
    EXPECT_EQ(view.output().find("Make the terminal"), std::string::npos);
    EXPECT_EQ(view.output().find("\x1b[8;"), std::string::npos);
  }
}

}  // namespace
}  // namespace wordview::e2e
