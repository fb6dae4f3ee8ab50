// The code page 437 glyph of every character code, as Unicode: the only place where the
// program's bytes become Unicode (for the terminal and for readable test screens). Codes
// below 32 and 127 map to their glyphs too; codes 0 and 255 show as blanks.
#ifndef WORDVIEW_PLATFORM_CP437_H_
#define WORDVIEW_PLATFORM_CP437_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wordview {

// The Unicode code point drawn for a character code.
char32_t Cp437ToUnicode(std::uint8_t code);

// The glyphs of all 256 codes, in code order.
const std::array<char32_t, 256>& Cp437Glyphs();

// The glyph of one character code as UTF-8.
std::string_view Cp437GlyphUtf8(std::uint8_t code);

// The character code whose glyph is the given code point, or -1 when there is none.
int UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_CP437_H_
