/*
 * Fixes the code page 437 table in both directions and the bytes of the UTF-8 writer. Known glyphs
 * are compared one by one, then a sweep checks that each glyph from code 1 to 254 is printable, is
 * used once and leads back to its code through UnicodeToCp437. The encoding tests reach up to
 * U+10FFFF, the highest code point.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace wordview {
namespace {

TEST(Cp437Test, GlyphsOfCodesThatMatter) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {7, U'\u2022'},   {13, U'\u266A'},  {27, U'\u2190'},
      {32, U' '},       {65, U'A'},       {127, U'\u2302'}, {128, U'\u00C7'}, {155, U'\u00A2'},
      {179, U'\u2502'}, {191, U'\u2510'}, {192, U'\u2514'}, {196, U'\u2500'}, {217, U'\u2518'},
      {218, U'\u250C'}, {219, U'\u2588'}, {224, U'\u03B1'}, {254, U'\u25A0'}, {255, U' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
  }
}

TEST(Cp437Test, EveryCodeIsAPrintableGlyphAndAllButTheBlanksAreDistinct) {
  std::set<char32_t> seen;
  // Codes 0 and 255 are left out because both show as the blank of code 32, and a blank can lead
  // back to only one code.
  for (int code = 1; code < 255; ++code) {
    char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(glyph, U' ') << "code " << code << " would reach a terminal as a control";
    EXPECT_NE(glyph, U'\u007F') << "code " << code;
    EXPECT_TRUE(glyph < 0x80 || glyph >= 0xA0) << "code " << code << " maps to a C1 control";
    // insert reports false when the glyph is already in the set, which means that an earlier code
    // drew it.
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shares its glyph";
    EXPECT_EQ(UnicodeToCp437(glyph), code);
  }
}

TEST(Cp437Test, Utf8FormsOfOneTwoAndThreeBytes) {
  EXPECT_EQ(Cp437GlyphUtf8(65), "A");
  EXPECT_EQ(Cp437GlyphUtf8(130), "\xC3\xA9");      // é
  EXPECT_EQ(Cp437GlyphUtf8(201), "\xE2\x95\x94");  // ╔
}

// The UTF-8 writer at the edges of each length: the last code point of one length and the
// first of the next.
TEST(Cp437Test, Utf8FormsAtTheEdgesOfEachLength) {
  struct Case {
    char32_t codePoint;
    const char* bytes;
  };
  // U+07FF fills all eleven payload bits of the two-byte form, DF BF, so U+0800 needs a third
  // byte: E0 A0 80.
  const Case cases[] = {
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, c.bytes) << "U+" << std::hex << static_cast<std::uint32_t>(c.codePoint);
  }
}

}  // namespace
}  // namespace wordview
