#include "platform/terminal/glyph_encoder.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>

#include "platform/cp437.h"

namespace wordview {

namespace {

// A glyph and the character that draws it in some other way.
struct Replacement {
  char32_t glyph;
  // Must not be 0, which Find returns for a glyph that is not in the table.
  char with;
};

// The VT100 line-drawing set: single and double lines both as the single pieces.
constexpr Replacement kAlternate[] = {
    {U'\u2500', 'q'}, {U'\u2550', 'q'}, {U'\u2502', 'x'}, {U'\u2551', 'x'}, {U'\u250C', 'l'},
    {U'\u2554', 'l'}, {U'\u2553', 'l'}, {U'\u2552', 'l'}, {U'\u2510', 'k'}, {U'\u2557', 'k'},
    {U'\u2556', 'k'}, {U'\u2555', 'k'}, {U'\u2514', 'm'}, {U'\u255A', 'm'}, {U'\u2559', 'm'},
    {U'\u2558', 'm'}, {U'\u2518', 'j'}, {U'\u255D', 'j'}, {U'\u255C', 'j'}, {U'\u255B', 'j'},
    {U'\u251C', 't'}, {U'\u2560', 't'}, {U'\u255F', 't'}, {U'\u255E', 't'}, {U'\u2524', 'u'},
    {U'\u2563', 'u'}, {U'\u2562', 'u'}, {U'\u2561', 'u'}, {U'\u252C', 'w'}, {U'\u2566', 'w'},
    {U'\u2565', 'w'}, {U'\u2564', 'w'}, {U'\u2534', 'v'}, {U'\u2569', 'v'}, {U'\u2568', 'v'},
    {U'\u2567', 'v'}, {U'\u253C', 'n'}, {U'\u256C', 'n'}, {U'\u256B', 'n'}, {U'\u256A', 'n'},
    {U'\u2591', 'h'}, {U'\u2592', 'a'}, {U'\u2593', 'a'}, {U'\u2588', '0'}, {U'\u25A0', '0'},
    {U'\u2666', '`'}, {U'\u00B0', 'f'}, {U'\u00B1', 'g'}, {U'\u00B7', '~'}, {U'\u2219', '~'},
    {U'\u2022', '~'}, {U'\u2264', 'y'}, {U'\u2265', 'z'}, {U'\u03C0', '{'}, {U'\u00A3', '}'},
    {U'\u2192', '+'}, {U'\u25BA', '+'}, {U'\u2190', ','}, {U'\u25C4', ','}, {U'\u2191', '-'},
    {U'\u25B2', '-'}, {U'\u2193', '.'}, {U'\u25BC', '.'},
};

// Plain ASCII for what no character set and no alternate set shows.
constexpr Replacement kStandIns[] = {
    {U'\u2500', '-'},
    {U'\u2550', '='},
    {U'\u2502', '|'},
    {U'\u2551', '|'},
    {U'\u2591', '#'},
    {U'\u2592', '#'},
    {U'\u2593', '#'},
    {U'\u2588', '#'},
    {U'\u2584', '#'},
    {U'\u2580', '#'},
    {U'\u258C', '#'},
    {U'\u2590', '#'},
    {U'\u25A0', '#'},
    {U'\u2192', '>'},
    {U'\u25BA', '>'},
    {U'\u2190', '<'},
    {U'\u25C4', '<'},
    {U'\u2191', '^'},
    {U'\u25B2', '^'},
    {U'\u2193', 'v'},
    {U'\u25BC', 'v'},
    {U'\u2195', '|'},
    {U'\u21A8', '|'},
    {U'\u2194', '-'},
    {U'\u2022', '*'},
    {U'\u2219', '.'},
    {U'\u00B7', '.'},
    {U'\u25CB', 'o'},
    {U'\u25D8', '#'},
    {U'\u25D9', '#'},
    {U'\u263A', 'o'},
    {U'\u263B', 'o'},
    {U'\u263C', '*'},
    {U'\u2665', '*'},
    {U'\u2666', '*'},
    {U'\u2663', '*'},
    {U'\u2660', '*'},
    {U'\u266A', 'd'},
    {U'\u266B', 'd'},
    {U'\u2642', 'm'},
    {U'\u2640', 'f'},
    {U'\u203C', '!'},
    {U'\u00B6', 'P'},
    {U'\u00A7', 'S'},
    {U'\u25AC', '_'},
    {U'\u221F', 'L'},
    {U'\u2302', '^'},
    {U'\u00B0', 'o'},
    {U'\u00B1', '+'},
    {U'\u2264', '<'},
    {U'\u2265', '>'},
    {U'\u2261', '='},
    {U'\u2248', '~'},
    {U'\u00F7', '/'},
    {U'\u221A', 'V'},
    {U'\u221E', '8'},
    {U'\u2229', 'n'},
    {U'\u2320', '|'},
    {U'\u2321', '|'},
    {U'\u207F', 'n'},
    {U'\u00B2', '2'},
    {U'\u03C0', 'p'},
    {U'\u03A3', 'E'},
    {U'\u03C3', 's'},
    {U'\u00B5', 'u'},
    {U'\u03C4', 't'},
    {U'\u03A6', 'O'},
    {U'\u0398', 'O'},
    {U'\u03A9', 'O'},
    {U'\u03B4', 'd'},
    {U'\u03C6', 'o'},
    {U'\u03B5', 'e'},
    {U'\u03B1', 'a'},
    {U'\u00DF', 'B'},
    {U'\u0393', 'F'},
    {U'\u00A2', 'c'},
    {U'\u00A3', 'L'},
    {U'\u00A5', 'Y'},
    {U'\u20A7', 'P'},
    {U'\u0192', 'f'},
    {U'\u00AA', 'a'},
    {U'\u00BA', 'o'},
    {U'\u00BF', '?'},
    {U'\u00A1', '!'},
    {U'\u00AB', '<'},
    {U'\u00BB', '>'},
    {U'\u2310', '-'},
    {U'\u00AC', '-'},
    {U'\u00BD', '/'},
    {U'\u00BC', '/'},
    // Letters without their accents.
    {U'\u00C7', 'C'},
    {U'\u00FC', 'u'},
    {U'\u00E9', 'e'},
    {U'\u00E2', 'a'},
    {U'\u00E4', 'a'},
    {U'\u00E0', 'a'},
    {U'\u00E5', 'a'},
    {U'\u00E7', 'c'},
    {U'\u00EA', 'e'},
    {U'\u00EB', 'e'},
    {U'\u00E8', 'e'},
    {U'\u00EF', 'i'},
    {U'\u00EE', 'i'},
    {U'\u00EC', 'i'},
    {U'\u00C4', 'A'},
    {U'\u00C5', 'A'},
    {U'\u00C9', 'E'},
    {U'\u00E6', 'a'},
    {U'\u00C6', 'A'},
    {U'\u00F4', 'o'},
    {U'\u00F6', 'o'},
    {U'\u00F2', 'o'},
    {U'\u00FB', 'u'},
    {U'\u00F9', 'u'},
    {U'\u00FF', 'y'},
    {U'\u00D6', 'O'},
    {U'\u00DC', 'U'},
    {U'\u00E1', 'a'},
    {U'\u00ED', 'i'},
    {U'\u00F3', 'o'},
    {U'\u00FA', 'u'},
    {U'\u00F1', 'n'},
    {U'\u00D1', 'N'},
};

// The Latin letters U+00C0 to U+017F without their accents, for the letters of the Western,
// Central European, Baltic, Turkish and Nordic code pages that kStandIns does not name.
constexpr std::string_view kLatinBaseLetters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"   // U+00C0
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty"   // U+00E0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"   // U+0100
    "GgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"   // U+0120
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSs"   // U+0140
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // U+0160

// Searches from the front, so the first entry would win if a glyph were listed twice.
char Find(const Replacement* table, std::size_t size, char32_t glyph) {
  for (std::size_t i = 0; i < size; ++i) {
    if (table[i].glyph == glyph) return table[i].with;
  }
  return 0;
}

// Whether a line-drawing piece is a box corner, side or join (as opposed to a shade).
bool IsBoxPiece(char32_t glyph) {
  // The shades and blocks start at U+2580, just past this range, so they do not turn into '+' in
  // AsciiStandIn.
  return glyph >= U'\u2500' && glyph <= U'\u257F';
}

// A byte a terminal in a single-byte character set shows as a character: no C0 or C1
// control, no DEL.
bool IsShownByte(unsigned char byte) {
  // 0x80 to 0x9F are refused even in sets that keep characters there. In CP1252 the euro sign is
  // 0x80, so it is passed over and ends up as '?'.
  return byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F);
}

// Converts code points to one character set.
class Converter {
 public:
  // The name is copied because iconv_open needs a terminating null, which a string_view does not
  // promise. Naming the byte order in "UTF-32LE" keeps iconv from looking for a byte order mark
  // and fits the bytes ByteOf builds on any machine.
  explicit Converter(std::string_view codeset)
      : handle_(iconv_open(std::string(codeset).c_str(), "UTF-32LE")) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  // A copy would hold the same handle, and both destructors would close it.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as -1, not as null. ByteOf may be called only when this is true.
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // The one byte that shows `glyph`, or 0 when the set has none.
  unsigned char ByteOf(char32_t glyph) {
    // Lowest byte first, as UTF-32LE wants it: U+00E9 becomes E9 00 00 00.
    char in[4] = {static_cast<char>(glyph & 0xFF), static_cast<char>((glyph >> 8) & 0xFF),
                  static_cast<char>((glyph >> 16) & 0xFF), static_cast<char>(glyph >> 24)};
    // Larger than the one byte wanted, so that a multibyte result fits and is recognised by its
    // length.
    char out[16];
    char* inAt = in;
    char* outAt = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    // Puts the converter back into its initial state, since the glyph before may have left it
    // shifted or stopped in an error.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::size_t result = iconv(handle_, &inAt, &inLeft, &outAt, &outLeft);
    char* flushAt = outAt;
    // Flushes the converter: a set with shift states writes its closing sequence here, which then
    // counts towards the length.
    iconv(handle_, nullptr, nullptr, &flushAt, &outLeft);
    // Exactly one byte must come out, with nothing needed before or after it. In GB18030 an é
    // takes two bytes and is refused, since the caller counts on one byte for one character.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0 || flushAt - out != 1) return 0;
    auto byte = static_cast<unsigned char>(out[0]);
    return IsShownByte(byte) ? byte : 0;
  }

 private:
  iconv_t handle_;
};

bool IsUtf8(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf8";
}

}  // namespace

// The order matters. kStandIns is asked before the letter table, so ß becomes 'B' and not the 's'
// listed there, and before the box test, so straight lines keep '-', '=' and '|'.
char AsciiStandIn(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<char>(glyph);
  if (char with = Find(kStandIns, std::size(kStandIns), glyph)) return with;
  // The table is indexed by distance from U+00C0: ř, U+0159, is at 0x99 = 153, an 'r'.
  if (glyph >= 0xC0 && glyph - 0xC0 < kLatinBaseLetters.size()) {
    return kLatinBaseLetters[glyph - 0xC0];
  }
  // Corners and joins are left by now, such as ╔.
  if (IsBoxPiece(glyph)) return '+';
  return '?';
}

char AlternateName(char32_t glyph) {
  return Find(kAlternate, std::size(kAlternate), glyph);
}

GlyphEncoder GlyphEncoder::Utf8(const std::array<char32_t, 256>& codePage) {
  GlyphEncoder encoder;
  // Leaves `alternate` false throughout, so usesAlternate() is false for a UTF-8 terminal.
  for (int code = 0; code < 256; ++code) AppendUtf8(encoder.glyphs_[code].bytes, codePage[code]);
  return encoder;
}

GlyphEncoder GlyphEncoder::ForCodeset(const std::array<char32_t, 256>& codePage,
                                      std::string_view codeset, const TerminalProfile& profile) {
  // UTF-8 has every glyph, so the terminal's description is not consulted.
  if (IsUtf8(codeset)) return Utf8(codePage);
  GlyphEncoder encoder;
  Converter converter(codeset);
  for (int code = 0; code < 256; ++code) {
    char32_t glyph = codePage[code];
    EncodedGlyph& encoded = encoder.glyphs_[code];
    // ASCII skips the converter, so plain text comes through even when iconv does not know the
    // character set.
    if (glyph >= 0x20 && glyph < 0x7F) {
      encoded.bytes = std::string(1, static_cast<char>(glyph));
      continue;
    }
    // With no converter for the set this is 0, and the glyph goes on to the alternate set.
    if (unsigned char byte = converter.ok() ? converter.ByteOf(glyph) : 0) {
      encoded.bytes = std::string(1, static_cast<char>(byte));
      continue;
    }
    char name = AlternateName(glyph);
    // Only an even position holds a name; an odd one is the byte belonging to the name before it.
    // In "aqqx" the search for 'q' first hits position 1, goes on to position 2, and takes the 'x'
    // after it.
    std::size_t pair = name != 0 ? profile.alternatePairs.find(name) : std::string::npos;
    // acsc lists pairs: the VT100 name, then the byte to send for it.
    while (pair != std::string::npos && pair % 2 != 0)
      pair = profile.alternatePairs.find(name, pair + 1);
    if (pair != std::string::npos && pair + 1 < profile.alternatePairs.size() &&
        IsShownByte(static_cast<unsigned char>(profile.alternatePairs[pair + 1]))) {
      encoded.bytes = std::string(1, profile.alternatePairs[pair + 1]);
      encoded.alternate = true;
      // Set as soon as one code needs the alternate set and not cleared again.
      encoder.usesAlternate_ = true;
      continue;
    }
    // The last way cannot fail, as AsciiStandIn returns a printable character for any glyph, so no
    // code is left without bytes.
    encoded.bytes = std::string(1, AsciiStandIn(glyph));
  }
  return encoder;
}

std::string LocaleCodeset() {
  // The empty name makes newlocale read the environment. It builds a separate locale object, so
  // the program's own locale stays as it is.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) {
    // A locale the system does not have: the C library would run in the C locale.
    return "ANSI_X3.4-1968";
  }
  // Copied into a string before freelocale, because the text nl_langinfo_l points to may go with
  // the locale.
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return codeset;
}

}  // namespace wordview
