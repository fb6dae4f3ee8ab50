// wordview itself in a terminal: what a person sees when the package is incomplete.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

TEST(WordviewEndToEndTest, MissingDataFileShowsTheFatalLineAndRestoresTheTerminal) {
  TemporaryDirectory empty;
  Session s(WORDVIEW_BINARY, {}, empty.path(), TerminalEnvironment(true));
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  // Code 53 (file not found) at its step, in light grey on black, on the cleared screen.
  // The line: code and step each with a leading and a trailing space, no prefix or suffix.
  EXPECT_TRUE(std::regex_match(s.RowText(1), std::regex(" 53 LINE  [1-9][0-9]* +")))
      << s.ScreenText();
  CellView digit = s.Cell(1, 2);
  EXPECT_EQ(digit.foreground, (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(digit.background, (Rgb{0, 0, 0}));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(s.ExitCode(), 1);
  EXPECT_TRUE(SameSettings(s.CurrentSettings(), s.initialSettings()));
  // The prompt follows on the line below the report.
  EXPECT_EQ(s.Cursor().row, 2);
  EXPECT_EQ(s.Cursor().column, 1);
  EXPECT_TRUE(s.Cursor().visible);
}

}  // namespace
}  // namespace wordview::e2e
