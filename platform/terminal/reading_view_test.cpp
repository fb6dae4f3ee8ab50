/*
 * Checks both halves of ReadingView on small hand-made frames: which codes are blanked, depending
 * on the code page, and where the cursor ends up. Each table entry builds a fresh frame, so no
 * case depends on the one before.
 */
#include "platform/terminal/reading_view.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/cp437.h"

namespace wordview {
namespace {

TEST(ReadingViewTest, LinesAndShadesGoOutAsBlanksInTheirColours) {
  std::string error;
  std::optional<CodePage> page850 = CodePage::Load(850, error);
  ASSERT_TRUE(page850) << error;
  struct Case {
    const CodePage& page;
    std::uint8_t code;
    bool blanked;
  };
  const CodePage page437;
  // In page 437, 0xDF is U+2580 and 0xDB is U+2588, both block elements inside the range; 0xFE is
  // U+25A0, just past its end at U+259F, so it stays.
  const Case cases[] = {
      {page437, 0xC4, true},   {page437, 0xB3, true},   {page437, 0xC9, true},
      {page437, 0xDA, true},   {page437, 0xB0, true},   {page437, 0xB2, true},
      {page437, 0xDB, true},   {page437, 0xDF, true},   {page437, 'A', false},
      {page437, 0xE1, false},  {page437, 0x01, false},  {page437, 0xFE, false},
      {*page850, 0xC4, true},  {*page850, 0xB5, false},  // 850: Á where 437 has a line
      {*page850, 0xC6, false}, {*page850, 0xB0, true},
  };
  for (const Case& c : cases) {
    ScreenSnapshot frame;
    frame.At(4, 7) = {c.code, 0x1E};
    ScreenSnapshot view = ReadingView(frame, c.page.Glyphs());
    EXPECT_EQ(view.At(4, 7).character, c.blanked ? ' ' : c.code)
        << c.page.number() << " code " << int(c.code);
    EXPECT_EQ(view.At(4, 7).attribute, 0x1E);
  }
}

TEST(ReadingViewTest, AHiddenCursorIsParkedAtTheFirstTextFromTheMarkedRow) {
  struct Case {
    const char* name;
    bool cursorShown;
    int readingStartRow;
    ScreenPosition expected;
  };
  // The frame: a rule of lines on row 2, text from row 3 column 2, and on row 25.
  const Case cases[] = {
      {"hidden, marked below the title", false, 2, {3, 2}},
      {"hidden, marked on the text's row", false, 3, {3, 2}},
      {"hidden, marked on the last row", false, 25, {25, 10}},
      {"hidden, nothing marked", false, 0, {25, 40}},
      {"shown: the program's place", true, 2, {25, 40}},
  };
  for (const Case& c : cases) {
    ScreenSnapshot frame;
    // A start row of 2 finds only lines here, already blanked when the search runs, and so has to
    // go on to row 3, column 2.
    for (int column = 1; column <= kScreenColumns; ++column) frame.At(2, column).character = 0xC4;
    frame.At(3, 2).character = 'W';
    frame.At(25, 10).character = 'M';
    // No text sits at this position, so a cursor left alone cannot be mistaken for one that was
    // parked.
    frame.visibleCursor = {25, 40};
    frame.cursorShown = c.cursorShown;
    frame.readingStartRow = c.readingStartRow;
    ScreenSnapshot view = ReadingView(frame, CodePage().Glyphs());
    EXPECT_EQ(view.visibleCursor, c.expected) << c.name;
    EXPECT_EQ(view.cursorShown, c.cursorShown) << c.name;
  }
}

}  // namespace
}  // namespace wordview
