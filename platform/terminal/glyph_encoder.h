// The bytes that show each of the 256 character codes on the terminal, for the user's
// locale: in a UTF-8 locale the code page's glyph in UTF-8; elsewhere the glyph in the
// locale's own character set where it has it, a line-drawing piece through the terminal's
// alternate character set where its description has one, else a plain ASCII stand-in. Every
// code gets bytes the terminal shows as one character, so no byte of the program's text ever
// reaches it unmapped, and never a control code.
//
// The code page is one input, a table of 256 code points: the glyphs of the package's code
// page (437 unless another is chosen).
#ifndef WORDVIEW_PLATFORM_TERMINAL_GLYPH_ENCODER_H_
#define WORDVIEW_PLATFORM_TERMINAL_GLYPH_ENCODER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_profile.h"

namespace wordview {

// One code as the terminal is sent it.
struct EncodedGlyph {
  std::string bytes;
  bool alternate = false;  // sent while the alternate character set is on
};

class GlyphEncoder {
 public:
  // Each glyph of `codePage` in UTF-8.
  static GlyphEncoder Utf8(const std::array<char32_t, 256>& codePage);

  // Each glyph of `codePage` for a terminal whose character set is `codeset` (a name iconv
  // knows, as nl_langinfo(CODESET) gives it), with the alternate set of `profile`.
  static GlyphEncoder ForCodeset(const std::array<char32_t, 256>& codePage,
                                 std::string_view codeset, const TerminalProfile& profile);

  const EncodedGlyph& Of(std::uint8_t code) const { return glyphs_[code]; }
  // Whether any code goes through the alternate character set.
  bool usesAlternate() const { return usesAlternate_; }

 private:
  std::array<EncodedGlyph, 256> glyphs_;
  bool usesAlternate_ = false;
};

// The character set of the user's locale as the C library names it ("UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968" for the C locale), from LC_ALL, LC_CTYPE and LANG, without
// changing the program's own locale.
std::string LocaleCodeset();

// A plain ASCII character that stands for a glyph, or '?' when there is none.
char AsciiStandIn(char32_t glyph);

// The VT100 line-drawing character (the acsc name) of a glyph, or 0 when it has none.
char AlternateName(char32_t glyph);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_GLYPH_ENCODER_H_
