// wordview itself in a terminal: what a person sees when the package is incomplete.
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
  if (s.output().find("not built yet") != std::string::npos) {
    GTEST_SKIP() << "the start-up and the fatal-error report are not built into wordview yet";
  }
  // Code 53 (file not found) at its step, in light grey on black, on the cleared screen.
  std::string line = s.RowText(1);
  EXPECT_TRUE(line.starts_with(" 53 LINE ")) << s.ScreenText();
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
