/*
 * Checks the layout rules through LayOutSheets alone, with tables of streams and the glyphs or
 * sheet counts they give. The first test compares a whole sheet, the second the number of sheets
 * and the last glyph.
 */
#include "tools/printed_sheets.h"

#include <gtest/gtest.h>

#include <string>

namespace wordview::tools {
namespace {

using Glyphs = std::vector<PrintedGlyph>;

TEST(PrintedSheetsTest, PlacesGlyphsByTheControlCodes) {
  struct Case {
    const char* name;
    std::string stream;
    Glyphs glyphs;
  };
  // Literals are split after a hex escape because it would take a following A, B, C, E or F as
  // another digit. The stream with a zero byte gives its length, 6, since a plain literal would
  // end at that byte.
  const Case cases[] = {
      {"line ends", "\r\nA\r\n  B", {{1, 0, 'A'}, {2, 2, 'B'}}},
      {"carriage return alone", "AB\rC", {{0, 0, 'A'}, {0, 1, 'B'}, {0, 0, 'C'}}},
      {"line feed alone keeps the column", "A\nB", {{0, 0, 'A'}, {1, 1, 'B'}}},
      {"double width up to 14",
       "\x0E"
       "AB\x14"
       "C",
       {{0, 0, 'A', true}, {0, 2, 'B', true}, {0, 4, 'C'}}},
      {"double width up to the line end",
       "\x0E"
       "A\r\nB",
       {{0, 0, 'A', true}, {1, 0, 'B'}}},
      {"emphasis across lines",
       "\x1B"
       "EA\r\nB\x1B"
       "FC",
       {{0, 0, 'A', false, true}, {1, 0, 'B', false, true}, {1, 1, 'C'}}},
      {"other controls print nothing",
       std::string("\x12\0A\x1B"
                   "@B",
                   6),
       {{0, 0, 'A'}, {0, 1, 'B'}}},
      {"code page 437 glyphs", "\xC4\xB3", {{0, 0, 0xC4}, {0, 1, 0xB3}}},
      {"the 81st column starts a new line", std::string(80, ' ') + "X", {{1, 0, 'X'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrintedSheet> sheets = LayOutSheets(c.stream);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].glyphs, c.glyphs);
  }
}

TEST(PrintedSheetsTest, SixtySixLinesMakeASheet) {
  struct Case {
    const char* name;
    std::string stream;
    std::size_t sheets;
    PrintedGlyph last;
  };
  const Case cases[] = {
      {"line 66", std::string(65, '\n') + "A", 1, {65, 0, 'A'}},
      {"line 67", std::string(66, '\n') + "A", 2, {0, 0, 'A'}},
      {"trailing line feeds add no sheet", "A" + std::string(200, '\n'), 1, {0, 0, 'A'}},
      {"form feed", "A\fB", 2, {0, 0, 'B'}},
      {"third sheet", std::string(140, '\n') + "\r\nC", 3, {9, 0, 'C'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrintedSheet> sheets = LayOutSheets(c.stream);
    ASSERT_EQ(sheets.size(), c.sheets);
    ASSERT_FALSE(sheets.back().glyphs.empty());
    EXPECT_EQ(sheets.back().glyphs.back(), c.last);
  }
  // Finish hands on the buffer even when it is empty, which gives the one blank sheet.
  EXPECT_EQ(LayOutSheets("").size(), 1u);
}

}  // namespace
}  // namespace wordview::tools
