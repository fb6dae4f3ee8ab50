/*
 * Walks a screen snapshot row by row and builds its text, ANSI or JSON form in a string, leaving
 * the writing of files to the caller. Character codes become UTF-8 through the given code page. An
 * attribute holds the foreground in its low four bits, the background in the next three and
 * blinking in the top one, so 0x9E is colour 14 on colour 1, blinking.
 */
#include "tools/script/screen_shot.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/terminal/colours.h"

namespace wordview::script {

namespace {

void AppendGlyph(std::string& out, const CodePage& page, std::uint8_t code) {
  AppendUtf8(out, page.Glyph(code));
}

// A JSON string of UTF-8 text.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // The cast matters where char is signed: the bytes of a multi-byte UTF-8 glyph would be
    // negative there and be escaped as control characters.
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
      continue;
    }
    out += c;
  }
  out += '"';
}

std::string HexColour(int colour) {
  const Rgb rgb = VgaColour(colour);
  // Seven characters and the closing zero fill this buffer exactly, so a longer format needs a
  // larger one.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return hex;
}

}  // namespace

// The string can be longer than 80 bytes, as a glyph outside ASCII takes several, so a byte offset
// is not a column.
std::string RowGlyphs(const ScreenSnapshot& screen, const CodePage& page, int row) {
  std::string out;
  for (int column = 1; column <= kScreenColumns; ++column) {
    AppendGlyph(out, page, screen.At(row, column).character);
  }
  return out;
}

std::string ScreenText(const ScreenSnapshot& screen, const CodePage& page) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) out += RowGlyphs(screen, page, row) + '\n';
  return out;
}

std::string ScreenAnsi(const ScreenSnapshot& screen, const CodePage& page) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    // Starting from -1 makes the first cell of each row write its colours again, which the reset
    // at the end of the row above has cleared. Later cells write them only where the attribute
    // changes.
    int current = -1;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = screen.At(row, column);
      if (cell.attribute != current) {
        current = cell.attribute;
        const Rgb fg = VgaColour(current & 15);
        const Rgb bg = VgaColour((current >> 4) & 7);
        char sgr[64];
        std::snprintf(sgr, sizeof sgr, "\x1b[0;38;2;%d;%d;%d;48;2;%d;%d;%d%sm", fg.red, fg.green,
                      fg.blue, bg.red, bg.green, bg.blue, (current & 128) ? ";5" : "");
        out += sgr;
      }
      AppendGlyph(out, page, cell.character);
    }
    out += "\x1b[0m\n";
  }
  return out;
}

std::string ScreenJson(const ScreenSnapshot& screen, const CodePage& page) {
  // The size is written here as text while the loops below use the constants, so the two have to
  // change together.
  std::string out = "{\"rows\":25,\"columns\":80,\"cursor\":{\"shown\":";
  out += screen.cursorShown ? "true" : "false";
  out += ",\"row\":" + std::to_string(screen.visibleCursor.row) +
         ",\"column\":" + std::to_string(screen.visibleCursor.column) +
         "},\"border\":" + std::to_string(screen.border) + ",\"palette\":[";
  for (int colour = 0; colour < 16; ++colour) {
    if (colour > 0) out += ',';
    out += '"' + HexColour(colour) + '"';
  }
  out += "],\"text\":[";
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) out += ',';
    AppendJsonString(out, RowGlyphs(screen, page, row));
  }
  out += "],\"cells\":[";
  for (int row = 1; row <= kScreenRows; ++row) {
    out += row > 1 ? ",\n[" : "\n[";
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = screen.At(row, column);
      std::string glyph;
      AppendGlyph(glyph, page, cell.character);
      out += column > 1 ? ",{\"char\":" : "{\"char\":";
      AppendJsonString(out, glyph);
      out += ",\"code\":" + std::to_string(cell.character) +
             ",\"fg\":" + std::to_string(cell.attribute & 15) +
             ",\"bg\":" + std::to_string((cell.attribute >> 4) & 7) +
             ",\"blink\":" + ((cell.attribute & 128) ? "true" : "false") + "}";
    }
    out += ']';
  }
  out += "]}\n";
  return out;
}

}  // namespace wordview::script
