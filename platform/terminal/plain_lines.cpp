/*
 * Walks a screen snapshot row by row and builds one string from the encoder's bytes, adding the
 * profile's switch sequences only where neighbouring glyphs need different character sets.
 */
#include "platform/terminal/plain_lines.h"

#include "platform/terminal/painter.h"

namespace wordview {

std::string PlainLines(const ScreenSnapshot& frame, const GlyphEncoder& encoder,
                       const TerminalProfile& profile) {
  std::string out;
  auto blank = [](std::uint8_t code) { return code == ' ' || code == 0 || code == 255; };
  for (int row = 1, last = LastUsedRow(frame); row <= last; ++row) {
    int end = kScreenColumns;
    while (end > 0 && blank(frame.At(row, end).character)) --end;
    bool alternate = false;
    for (int column = 1; column <= end; ++column) {
      std::uint8_t code = frame.At(row, column).character;
      const EncodedGlyph& glyph = blank(code) ? encoder.Of(' ') : encoder.Of(code);
      if (glyph.alternate != alternate) {
        out += glyph.alternate ? profile.enterAlternate : profile.leaveAlternate;
        alternate = glyph.alternate;
      }
      out += glyph.bytes;
    }
    // Every row starts out assuming the normal set, so one that ends on a line piece must leave
    // the alternate set here.
    if (alternate) out += profile.leaveAlternate;
    out += "\r\n";
  }
  return out;
}

}  // namespace wordview
