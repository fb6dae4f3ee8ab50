/*
 * Sweeps many sizes for the rules that hold at each of them, then compares a few chosen sizes with
 * their exact lines.
 */
#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace wordview {
namespace {

// The notice fits every width from 20 columns up, in as many rows as the terminal has, and
// says all of it where the rows suffice.
TEST(SizeNoticeTest, TheNoticeFitsAnyWidthFromTwentyColumns) {
  const std::string whole = "Make the terminal at least 80 x 24; it is ";
  for (int columns = 20; columns <= 100; ++columns) {
    for (int rows : {1, 2, 5, 23}) {
      SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
      std::vector<std::string> lines = SizeNoticeLines(columns, rows);
      ASSERT_FALSE(lines.empty());
      EXPECT_LE(static_cast<int>(lines.size()), rows);
      std::string said;
      for (const std::string& line : lines) {
        EXPECT_LE(static_cast<int>(line.size()), columns) << line;
        EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << line;
        // Wrapping drops the blank at each break, so one space between lines gives the text back.
        // No word here is as long as 20 characters, so none is cut.
        said += (said.empty() ? "" : " ") + line;
      }
      // The narrowest case needs all five rows: at 20 columns the size takes three lines and the
      // Ctrl+C sentence two.
      if (rows >= 5) {
        EXPECT_EQ(said, whole + std::to_string(columns) + " x " + std::to_string(rows) +
                            ". Ctrl+C ends wordview.");
      }
    }
  }
}

TEST(SizeNoticeTest, OneLineWhereItFitsElseASentenceALine) {
  struct Case {
    int columns;
    int rows;
    std::vector<std::string> lines;
  };
  // With two-digit sizes the sentences and the space between them take 50 + 1 + 21 = 72
  // characters, which fit 79 columns but not 60. With one row the second sentence is dropped.
  const Case cases[] = {
      {79, 24, {"Make the terminal at least 80 x 24; it is 79 x 24. Ctrl+C ends wordview."}},
      {60, 20, {"Make the terminal at least 80 x 24; it is 60 x 20.", "Ctrl+C ends wordview."}},
      {20,
       10,
       {"Make the terminal at", "least 80 x 24; it is", "20 x 10.", "Ctrl+C ends", "wordview."}},
      {60, 1, {"Make the terminal at least 80 x 24; it is 60 x 1."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeNoticeLines(c.columns, c.rows), c.lines) << c.columns << " x " << c.rows;
  }
}

}  // namespace
}  // namespace wordview
