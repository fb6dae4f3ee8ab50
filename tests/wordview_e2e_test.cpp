// wordview itself in a terminal: what a person sees when the package is incomplete.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

TEST(WordviewEndToEndTest, MissingDataFileShowsTheFatalLineAndRestoresTheTerminal) {
  TemporaryDirectory empty;
  // The report kept on the screen, as on the PC.
  Session s(WORDVIEW_BINARY, {"--keep-screen"}, empty.path(), TerminalEnvironment(true));
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  // Code 53 (file not found) at its step, in light grey on black, on the cleared screen.
  // The line: code and step each with a leading and a trailing space, no prefix or suffix.
  EXPECT_TRUE(std::regex_match(s.RowText(1), std::regex(" 53 LINE  [1-9][0-9]* +")))
      << s.ScreenText();
  CellView digit = s.Cell(1, 2);
  EXPECT_EQ(digit.foreground, (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(digit.background, (Rgb{0, 0, 0}));
  EXPECT_EQ(s.ExitCode(), 1);
  EXPECT_TRUE(SameSettings(s.CurrentSettings(), s.initialSettings()));

  // Below the report, once the terminal is given back, one line on standard error says in
  // words which file is missing from which directory and what to do.
  std::string below;
  for (int row = 2; row <= 25; ++row) below += s.RowText(row);
  below.erase(below.find_last_not_of(' ') + 1);
  std::string directory = std::filesystem::canonical(empty.path()).string();
  EXPECT_EQ(below, "wordview: error 53: RODARIZA.DAT is not in " + directory +
                       ". wordview runs in the directory of a package; try the demo package "
                       "with 'wordview --package demo', or a copy of it with 'wordview --demo "
                       "DIR' (in wordview's source: make demo)");
  // The prompt follows on the line below it.
  EXPECT_EQ(s.Cursor().row, 2 + static_cast<int>(below.size() + 79) / 80);
  EXPECT_EQ(s.Cursor().column, 1);
  EXPECT_TRUE(s.Cursor().visible);
}

}  // namespace
}  // namespace wordview::e2e
