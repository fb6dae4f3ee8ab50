/*
 * Writes short rows to a screen and compares the exact bytes PlainLines returns for them, with a
 * UTF-8 encoder for xterm and an ASCII one that needs the vt100 line-drawing set.
 */
#include "platform/terminal/plain_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace wordview {
namespace {

// A screen with `rows` written from the top left on a background of colour, as the farewell
// and the error report are.
ScreenSnapshot Written(const std::vector<std::string>& rows) {
  ScreenModel model;
  model.SetConsoleColours(15, 4);
  model.ClearScreen();
  for (const std::string& row : rows) model.ConsoleWrite(row + "\r\n");
  return model.state();
}

TEST(PlainLinesTest, TheLastWordsWithoutColoursOrTrailingBlanks) {
  const TerminalProfile xterm = LoadTerminalProfile("xterm-256color");
  const TerminalProfile vt100 = LoadTerminalProfile("vt100");
  const GlyphEncoder utf8 = GlyphEncoder::Utf8(Cp437Glyphs());
  const GlyphEncoder ascii = GlyphEncoder::ForCodeset(Cp437Glyphs(), "ANSI_X3.4-1968", vt100);
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    // These refer to the encoders and profiles declared above, which outlive the table.
    const GlyphEncoder& encoder;
    const TerminalProfile& profile;
    std::string lines;
  };
  // Code 0x82 is é, sent in UTF-8 as C3 A9. On the vt100, 0E and 0F switch the line-drawing set on
  // and off, and q draws a horizontal line there, so two 0xC4 cells in a row become 0E q q 0F,
  // with a single switch each way.
  const Case cases[] = {
      {"a farewell", {"Goodbye.   "}, utf8, xterm, "Goodbye.\r\n"},
      {"a screen cleared in colour", {}, utf8, xterm, ""},
      {"a blank row inside", {"ERROR 71", "", "LINE 5"}, utf8, xterm, "ERROR 71\r\n\r\nLINE 5\r\n"},
      {"code page glyphs", {"Caf\x82 \x01"}, utf8, xterm, "Caf\xC3\xA9 \xE2\x98\xBA\r\n"},
      {"a zero byte inside is a blank", {std::string("A\0B", 3)}, utf8, xterm, "A B\r\n"},
      {"a line piece through the line-drawing set",
       {"\xC4\xC4 end"},
       ascii,
       vt100,
       "\x0eqq\x0f end\r\n"},
      {"the set left at the end of the line", {"ok \xC4"}, ascii, vt100, "ok \x0eq\x0f\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainLines(Written(c.rows), c.encoder, c.profile), c.lines) << c.name;
  }
}

}  // namespace
}  // namespace wordview
