/*
 * Runs a table of scenarios, each on a fresh model, and compares the listed cells, both positions,
 * the cursor state and the border with what the case expects. Cursor and border expectations that
 * a case leaves out stand at a new model's values, so an unwanted change to them fails as well.
 * Cells that a case does not list are compared only when it sets everyCell. Separate tests cover
 * reading a row back and how long a reading mark lasts.
 */
#include "platform/screen_model.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wordview {
namespace {

// Cells a case expects: `bytes` from row, column on, each in `attribute`.
struct Shown {
  int row;
  int column;
  // The bytes have to fit by column 80: RowBytes stops there, and a longer expectation would never
  // match.
  std::string bytes;
  std::uint8_t attribute;
};

// The table fills this with designated initialisers, which C++ accepts only in declaration order,
// so moving a member means reordering the cases.
struct Case {
  const char* name;
  std::function<void(ScreenModel&)> act;
  std::vector<Shown> cells = {};
  std::optional<ScreenCell> everyCell = std::nullopt;  // set when every cell must hold this
  ScreenPosition console;
  ScreenPosition visibleCursor;
  bool cursorShown = false;
  int startLine = 6;
  int endLine = 7;
  int border = -1;
};

const Case kCases[] = {
    {.name = "starts blank in attribute 7 with the cursor hidden at home",
     .act = [](ScreenModel&) {},
     .everyCell = ScreenCell{' ', 7},
     .console = {1, 1},
     .visibleCursor = {1, 1}},
    {.name = "console write follows returns and line feeds in the console colours",
     .act =
         [](ScreenModel& m) {
           m.SetConsoleColours(14, 1);
           m.SetConsolePosition({3, 5});
           // "ab" takes columns 5 and 6 of row 3, the return and line feed lead to row 4, column
           // 1, and "cd" ends at column 3, which is where "ef" starts on row 5.
           m.ConsoleWrite("ab\r\ncd\nef");
         },
     // A line feed alone keeps the column.
     .cells = {{3, 5, "ab", 0x1E}, {4, 1, "cd", 0x1E}, {5, 3, "ef", 0x1E}},
     .console = {5, 5},
     .visibleCursor = {5, 5}},
    {.name = "console write wraps after column 80 and never scrolls",
     .act =
         [](ScreenModel& m) {
           m.SetConsolePosition({24, 79});
           // "ab" fills row 24 and "cd" wraps to the start of row 25, where the next write
           // replaces it.
           m.ConsoleWrite("abcd");
           m.SetConsolePosition({25, 79});
           // "wx" fills the last two columns, the wrap stays on row 25, and "yz" lands over "cd".
           // The two line feeds then have no row to move to, so the console ends at column 3.
           m.ConsoleWrite("wxyz\n\n");
         },
     .cells = {{24, 79, "ab", 7}, {25, 1, "yz", 7}, {25, 79, "wx", 7}},
     .console = {25, 3},
     .visibleCursor = {25, 3}},
    {.name = "a return and line feed just after a wrap",
     .act =
         [](ScreenModel& m) {
           m.SetConsoleColours(15, 1);
           m.SetConsolePosition({1, 79});
           // Writing "b" in column 80 has already moved the console to row 2, so "c" goes there
           // and the return and line feed lead to row 3.
           m.ConsoleWrite("abc\r\nd");
         },
     .cells = {{1, 79, "ab", 0x1F}, {2, 1, "c", 0x1F}, {3, 1, "d", 0x1F}},
     .console = {3, 2},
     .visibleCursor = {3, 2}},
    {.name = "every byte but return and line feed is a glyph",
     .act = [](ScreenModel& m) { m.ConsoleWrite(std::string("\x1b\x07\x08\x09\x00\xff", 6)); },
     .cells = {{1, 1, std::string("\x1b\x07\x08\x09\x00\xff", 6), 7}},
     .console = {1, 7},
     .visibleCursor = {1, 7}},
    {.name = "the visible cursor and cell writes leave the console alone",
     .act =
         [](ScreenModel& m) {
           m.SetConsolePosition({10, 20});
           m.SetVisibleCursor({3, 81});
           m.WriteCell({3, 80}, 'q', 0x4F);
         },
     .cells = {{3, 80, "q", 0x4F}},
     .console = {10, 20},
     .visibleCursor = {3, 81}},
    {.name = "showing the cursor brings it to the console position",
     .act =
         [](ScreenModel& m) {
           m.SetConsolePosition({10, 20});
           // Puts the visible cursor away from the console first, so that the jump back made by
           // ShowCursor can be seen.
           m.SetVisibleCursor({3, 81});
           m.ShowCursor(12, 13);
         },
     .console = {10, 20},
     .visibleCursor = {10, 20},
     .cursorShown = true,
     .startLine = 12,
     .endLine = 13},
    {.name = "setting the console position moves the visible cursor",
     .act =
         [](ScreenModel& m) {
           m.SetVisibleCursor({1, 1});
           m.SetConsolePosition({2, 2});
         },
     .console = {2, 2},
     .visibleCursor = {2, 2}},
    {.name = "hiding the cursor leaves it and its scan lines where they were",
     .act =
         [](ScreenModel& m) {
           m.SetConsolePosition({2, 2});
           m.ShowCursor(0, 7);
           // Has to follow ShowCursor, which would pull the visible cursor back to the console
           // position.
           m.SetVisibleCursor({4, 4});
           m.HideCursor();
         },
     .console = {2, 2},
     .visibleCursor = {4, 4},
     .startLine = 0,
     .endLine = 7},
    {.name = "clear screen blanks in the console colours and goes home",
     .act =
         [](ScreenModel& m) {
           // Foreground 15 on background 4 makes attribute 15 | (4 << 4) = 0x4F, expected in every
           // cell after the clear.
           m.SetConsoleColours(15, 4);
           m.SetConsolePosition({9, 9});
           m.ClearScreen();
         },
     .everyCell = ScreenCell{' ', 0x4F},
     .console = {1, 1},
     .visibleCursor = {1, 1}},
    {.name = "a console background above 7 never sets the blink bit",
     .act =
         [](ScreenModel& m) {
           m.SetConsoleColours(14, 9);
           m.ConsoleWrite("z");
         },
     .cells = {{1, 1, "z", 0x1E}},
     .console = {1, 2},
     .visibleCursor = {1, 2}},
    {.name = "the border is set only when asked for, as a colour 0 to 15",
     .act = [](ScreenModel& m) { m.SetBorderColour(17); },
     .console = {1, 1},
     .visibleCursor = {1, 1},
     .border = 1},
    {.name = "a stray position is clamped to the screen, never written outside it",
     .act =
         [](ScreenModel& m) {
           m.WriteCell({30, 90}, 'w', 0x70);
           m.SetVisibleCursor({0, 99});
           // Clamps to row 25, column 1 and takes the visible cursor along, replacing the row 1,
           // column 81 that the call before left.
           m.SetConsolePosition({26, 0});
         },
     .cells = {{25, 80, "w", 0x70}},
     .console = {25, 1},
     .visibleCursor = {25, 1}},
};

TEST(ScreenModelTest, ConsoleRules) {
  for (const Case& c : kCases) {
    // The cases share the same assertions, so the name is what tells a failure's case.
    SCOPED_TRACE(c.name);
    ScreenModel model;
    c.act(model);
    const ScreenSnapshot& s = model.state();
    if (c.everyCell) {
      // The first wrong cell ends the whole test, later cases included, instead of reporting up to
      // 2000 cells.
      for (const ScreenCell& cell : s.cells) ASSERT_EQ(cell, *c.everyCell);
    }
    for (const Shown& shown : c.cells) {
      EXPECT_EQ(s.RowBytes(shown.row, shown.column, static_cast<int>(shown.bytes.size())),
                shown.bytes)
          << "at " << shown.row << "," << shown.column;
      // RowBytes returns characters alone, so the attributes are compared cell by cell.
      for (int i = 0; i < static_cast<int>(shown.bytes.size()); ++i) {
        EXPECT_EQ(s.At(shown.row, shown.column + i).attribute, shown.attribute)
            << "at " << shown.row << "," << shown.column + i;
      }
    }
    EXPECT_EQ(model.ConsolePosition(), c.console);
    EXPECT_EQ(model.VisibleCursor(), c.visibleCursor);
    EXPECT_EQ(s.cursorShown, c.cursorShown);
    EXPECT_EQ(s.cursorStartLine, c.startLine);
    EXPECT_EQ(s.cursorEndLine, c.endLine);
    EXPECT_EQ(s.border, c.border);
  }
}

TEST(ScreenSnapshotTest, RowTextShowsGlyphsAndRowBytesTheCodes) {
  ScreenModel model;
  // Codes 218 and 1 differ from their Unicode glyphs, which shows that RowText translates and
  // RowBytes does not; the third cell read is an untouched blank.
  model.WriteCell({2, 1}, 218, 7);
  model.WriteCell({2, 2}, 1, 7);
  model.WriteCell({2, 80}, 'z', 7);
  EXPECT_EQ(model.state().RowText(2, 1, 3), "\u250C\u263A ");
  EXPECT_EQ(model.state().RowBytes(2, 1, 3), "\xDA\x01 ");
  EXPECT_EQ(model.state().RowBytes(2, 79, 5), " z");  // stops at column 80
}

TEST(ScreenModelReadingStartTest, AMarkLastsUntilTheScreenIsClearedOrTheCursorShown) {
  struct MarkCase {
    const char* name;
    void (*after)(ScreenModel&);
    int row;
  };
  // The mark is set to row 2 before each action, so an expected 2 means that it survived and 0
  // that it was dropped.
  const MarkCase cases[] = {
      {"cells written",
       [](ScreenModel& m) {
         m.WriteCell({3, 2}, 'W', 0x1F);
       },
       2},
      {"console written", [](ScreenModel& m) { m.ConsoleWrite("text"); }, 2},
      {"cursor hidden", [](ScreenModel& m) { m.HideCursor(); }, 2},
      {"cursor moved",
       [](ScreenModel& m) {
         m.SetVisibleCursor({25, 1});
       },
       2},
      {"screen cleared", [](ScreenModel& m) { m.ClearScreen(); }, 0},
      {"cursor shown", [](ScreenModel& m) { m.ShowCursor(6, 7); }, 0},
  };
  for (const MarkCase& c : cases) {
    ScreenModel model;
    model.MarkReadingStart(2);
    c.after(model);
    EXPECT_EQ(model.state().readingStartRow, c.row) << c.name;
  }
}

}  // namespace
}  // namespace wordview
