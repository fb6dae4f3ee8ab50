/*
 * Builds small one-colour screens and checks the two row view functions on them. The first test
 * gives ViewTop pairs of frames that differ at the top, at the bottom, at both ends or at neither;
 * the second compares the rows ViewOf returns with the rows of the frame they came from.
 */
#include "platform/terminal/row_view.h"

#include <gtest/gtest.h>

#include <string>

namespace wordview {
namespace {

// A screen in one colour with `text` on the rows named.
struct Line {
  int row;
  const char* text;
};
// A cursorRow of 0 hides the cursor and puts it on row 10, away from both ends; any other value
// shows it on that row, in column 5.
ScreenSnapshot Screen(std::initializer_list<Line> lines, int cursorRow = 0) {
  ScreenSnapshot frame;
  frame.cells.fill(ScreenCell{' ', 0x1F});
  for (const Line& line : lines) {
    for (int i = 0; line.text[i] != '\0'; ++i) {
      frame.At(line.row, 1 + i) = {static_cast<std::uint8_t>(line.text[i]), 0x1F};
    }
  }
  frame.cursorShown = cursorRow != 0;
  frame.visibleCursor = {cursorRow == 0 ? 10 : cursorRow, 5};
  return frame;
}

TEST(RowViewTest, TheViewHoldsTheCursorAndTheMostRecentChange) {
  const ScreenSnapshot menu = Screen({{2, "+-----+"}, {12, "Choose"}, {24, "+-----+"}}, 20);
  const ScreenSnapshot page = Screen({{1, "WORD LIST"}, {3, "KERNING"}});
  const ScreenSnapshot pageWithPrompt = Screen({{1, "WORD LIST"}, {3, "KERNING"}, {25, "MORE"}});
  const ScreenSnapshot otherPageWithPrompt =
      Screen({{1, "WORD LIST"}, {3, "LEADING"}, {25, "MORE"}});
  const ScreenSnapshot nextTitle = Screen({{1, "NEXT LIST"}, {3, "LEADING"}, {25, "MORE"}});
  struct Case {
    const char* name;
    ScreenSnapshot before;
    ScreenSnapshot now;
    int top;
    int expected;
  };
  // Where a cursor on row 1 wins, row 25 is new too and would give 2, so the answer 1 shows that
  // the cursor is tested first. In the farewell the shown cursor is on row 2, which settles
  // nothing; row 1 holds a glyph and row 25 none, which gives 1.
  const Case cases[] = {
      {"a menu: rows 2 to 25", page, menu, 1, 2},
      {"a page with its title and nothing on row 25", menu, page, 2, 1},
      {"row 25 speaks: the title gives way", page, pageWithPrompt, 1, 2},
      {"nothing changed at either end: the view stays", pageWithPrompt, otherPageWithPrompt, 1, 1},
      {"nothing changed at either end, the view at 2", pageWithPrompt, otherPageWithPrompt, 2, 2},
      {"the title changed, row 25 did not", otherPageWithPrompt, nextTitle, 2, 1},
      {"both ends changed: row 25 first", page, nextTitle, 1, 2},
      {"a cursor on row 1 wins", menu, Screen({{25, "hint"}, {1, "> "}}, 1), 2, 1},
      {"a cursor on row 25 wins", menu, Screen({{1, "TITLE"}, {25, "Word: "}}, 25), 1, 2},
      {"a blank screen", menu, Screen({}), 1, 2},
      {"the farewell on row 1", menu, Screen({{1, "Goodbye."}}, 2), 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewTop(c.before, c.now, c.top), c.expected) << c.name;
  }
}

TEST(RowViewTest, TheViewMovesTheRowsAndTheCursorUp) {
  const ScreenSnapshot frame =
      Screen({{1, "first"}, {2, "second"}, {24, "next to last"}, {25, "last"}}, 25);
  for (int top : {1, 2}) {
    SCOPED_TRACE(top);
    ScreenSnapshot view = ViewOf(frame, top);
    for (int row = 1; row <= kViewRows; ++row) {
      EXPECT_EQ(view.RowBytes(row), frame.RowBytes(row + top - 1)) << "row " << row;
    }
    EXPECT_EQ(view.RowBytes(kScreenRows), std::string(80, ' '));
    // From row 25, top 2 gives 25 - 2 + 1 = 24, while top 1 gives 25 and relies on the clamp.
    EXPECT_EQ(view.visibleCursor.row, 24) << "the cursor stays inside";
    EXPECT_EQ(view.visibleCursor.column, 5);
  }
  EXPECT_EQ(ViewOf(Screen({}, 10), 2).visibleCursor.row, 9);
}

}  // namespace
}  // namespace wordview
