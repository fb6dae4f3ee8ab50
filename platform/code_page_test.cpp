/*
 * Checks CodePage in both directions, from byte to Unicode through Character and Glyph and from
 * Unicode to byte through CodeOf, on a table of chosen bytes and on the pages SupportedCodePages
 * lists. Pages come in through MustLoad, which turns a failed load into a test failure with the
 * loader's own message. Two tests use the C library as an independent judge: wcwidth for the width
 * of each glyph, iconv for the upper half of page 437. The last test fixes the text that refuses a
 * number outside the list.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wchar.h>

#include <cstdio>

namespace wordview {
namespace {

// Pads to at least four hex digits, so é gives U+00E9. Comparing these strings instead of the
// char32_t values makes a failed check print code points.
std::string Hex(char32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(value));
  return buffer;
}

// A function that returns a value cannot use the ASSERT macros, so a failed load is recorded and
// the caller goes on with a default page; further mismatches may then follow from the same cause.
CodePage MustLoad(int number) {
  std::string error;
  std::optional<CodePage> page = CodePage::Load(number, error);
  if (!page) ADD_FAILURE() << error;
  return page.value_or(CodePage());
}

// A few bytes of each code page that tell one from another: letters, a box piece, the
// currency sign where the code page has one, code 0xFF, and the codes it leaves undefined.
TEST(CodePageTest, TellingBytesOfEveryCodePage) {
  constexpr char32_t kSame = 0;  // the glyph is the character
  struct Case {
    int page;
    int code;
    char32_t character;
    // Given only where the drawn glyph differs from the character. Zero can mark its absence
    // because no row expects U+0000 as a glyph.
    char32_t glyph = kSame;
  };
  // U+FFFD as the character stands for a code the page leaves undefined. Code 0xF1 of page 864 has
  // a combining mark as its character, which takes no cell of its own, so its glyph is the spacing
  // form U+FE7C.
  const Case cases[] = {
      {437, 0x82, U'é'},
      {437, 0xC9, U'╔'},
      {437, 0x9B, U'¢'},
      {437, 0xE1, U'ß'},
      {437, 0xFF, U'\u00A0', U' '},
      {737, 0x80, U'Α'},
      {737, 0x98, U'α'},
      {737, 0xE0, U'ω'},
      {737, 0xC4, U'─'},
      {737, 0xFF, U'\u00A0', U' '},
      {775, 0xD0, U'ą'},
      {775, 0x88, U'ł'},
      {775, 0x9F, U'¤'},
      {775, 0xC4, U'─'},
      {775, 0xFF, U'\u00A0', U' '},
      {850, 0x82, U'é'},
      {850, 0x90, U'É'},
      {850, 0xB5, U'Á'},
      {850, 0xD5, U'ı'},
      {850, 0xCF, U'¤'},
      {850, 0xC9, U'╔'},
      {850, 0xFF, U'\u00A0', U' '},
      {850, 0xF0, U'\u00AD', U'-'},
      {852, 0xA5, U'ą'},
      {852, 0x88, U'ł'},
      {852, 0x9F, U'č'},
      {852, 0xCF, U'¤'},
      {852, 0xBF, U'┐'},
      {852, 0xFF, U'\u00A0', U' '},
      {855, 0xA0, U'а'},
      {855, 0x80, U'ђ'},
      {855, 0xEF, U'№'},
      {855, 0xCF, U'¤'},
      {855, 0xC4, U'─'},
      {857, 0x8D, U'ı'},
      {857, 0x98, U'İ'},
      {857, 0x9E, U'Ş'},
      {857, 0xA7, U'ğ'},
      {857, 0xCF, U'¤'},
      {857, 0xD5, U'\uFFFD'},
      {857, 0xFF, U'\u00A0', U' '},
      {858, 0xD5, U'€'},
      {858, 0xCF, U'¤'},
      {858, 0x82, U'é'},
      {858, 0xC4, U'─'},
      {860, 0x84, U'ã'},
      {860, 0x94, U'õ'},
      {860, 0x9B, U'¢'},
      {860, 0xCD, U'═'},
      {861, 0x8B, U'Ð'},
      {861, 0x8C, U'ð'},
      {861, 0x95, U'þ'},
      {861, 0xC4, U'─'},
      {862, 0x80, U'א'},
      {862, 0x9A, U'ת'},
      {862, 0x9E, U'₧'},
      {862, 0xB3, U'│'},
      {863, 0x84, U'Â'},
      {863, 0x8E, U'À'},
      {863, 0x98, U'¤'},
      {863, 0xC4, U'─'},
      {864, 0xA4, U'¤'},
      {864, 0xB1, U'١'},
      {864, 0x85, U'─'},
      {864, 0xA1, U'\u00AD', U'-'},  // the soft hyphen, drawn as the PC's dash
      {864, 0x9B, U'\uFFFD'},
      {864, 0xF1, U'\u0651', U'\uFE7C'},
      {864, 0xFF, U'\uFFFD'},
      {865, 0x9B, U'ø'},
      {865, 0x9D, U'Ø'},
      {865, 0xAF, U'¤'},
      {865, 0xC4, U'─'},
      {866, 0x80, U'А'},
      {866, 0xA0, U'а'},
      {866, 0xE0, U'р'},
      {866, 0xF0, U'Ё'},
      {866, 0xFD, U'¤'},
      {866, 0xC4, U'─'},
      {866, 0xFF, U'\u00A0', U' '},
      {869, 0xA4, U'Α'},
      {869, 0xD6, U'α'},
      {869, 0x9C, U'£'},
      {869, 0x80, U'\uFFFD'},
      {869, 0xC4, U'─'},
      {869, 0xFF, U'\u00A0', U' '},
  };
  for (const Case& c : cases) {
    CodePage page = MustLoad(c.page);
    auto code = static_cast<std::uint8_t>(c.code);
    // Code 0x82 of page 437 names no glyph, so é is expected from both calls; 0xF0 of page 850
    // expects the soft hyphen from Character but '-' from Glyph.
    char32_t glyph = c.glyph == kSame ? c.character : c.glyph;
    EXPECT_EQ(Hex(page.Character(code)), Hex(c.character)) << c.page << " code " << c.code;
    EXPECT_EQ(Hex(page.Glyph(code)), Hex(glyph)) << c.page << " code " << c.code;
  }
}

// The expected glyphs are the same for each page, so a page whose table replaced a control picture
// or an ASCII sign would fail here.
TEST(CodePageTest, ControlCodesKeepThePcGlyphsInEveryCodePage) {
  for (const SupportedCodePage& supported : SupportedCodePages()) {
    int number = supported.number;
    CodePage page = MustLoad(number);
    EXPECT_EQ(page.number(), number);
    EXPECT_EQ(page.Glyph(0), U' ') << number;
    EXPECT_EQ(page.Glyph(1), U'☺') << number;
    EXPECT_EQ(page.Glyph(20), U'¶') << number;
    EXPECT_EQ(page.Glyph(27), U'←') << number;
    EXPECT_EQ(page.Glyph(127), U'⌂') << number;
    EXPECT_EQ(page.Glyph('A'), U'A') << number;
    EXPECT_EQ(page.Glyph('%'), U'%') << number;  // ASCII even where the code page differs
  }
}

// Every glyph must take exactly one cell and none may reach a terminal as a control.
TEST(CodePageTest, EveryGlyphFillsOneCellAndIsNoControl) {
  // wcwidth judges by the LC_CTYPE category of the current locale, and outside a UTF-8 locale it
  // may give -1 for box pieces and letters that are perfectly printable.
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_NE(utf8, static_cast<locale_t>(nullptr)) << "the C.UTF-8 locale is missing";
  locale_t before = uselocale(utf8);
  for (const SupportedCodePage& supported : SupportedCodePages()) {
    int number = supported.number;
    CodePage page = MustLoad(number);
    for (int code = 0; code < 256; ++code) {
      char32_t glyph = page.Glyph(static_cast<std::uint8_t>(code));
      // Refuses 0x00 to 0x1F, 0x7F and 0x80 to 0x9F; 0x20 and 0xA0 are the first values let
      // through after each control range. EXPECT is used rather than ASSERT, which would leave the
      // test before the locale is put back.
      EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && (glyph < 0x80 || glyph >= 0xA0))
          << number << " code " << code << " is " << Hex(glyph);
      EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1)
          << number << " code " << code << " is " << Hex(glyph);
    }
  }
  // The earlier locale must be back in place before the new one is freed, because a locale object
  // still in use by a thread must not be freed.
  uselocale(before);
  freelocale(utf8);
}

// Takes each character back to a code. Codes from 128 up must return to themselves, which also
// means that no two of them share a character within a page; lower codes need only reach some code
// with the same character.
TEST(CodePageTest, TypedCharactersFindTheirCodes) {
  for (const SupportedCodePage& supported : SupportedCodePages()) {
    int number = supported.number;
    CodePage page = MustLoad(number);
    for (int code = 1; code < 256; ++code) {
      char32_t character = page.Character(static_cast<std::uint8_t>(code));
      // Several codes of a page may be undefined and share this character, so there is no single
      // code to return to; the check after the loop requires CodeOf to find none.
      if (character == U'\uFFFD') continue;
      int found = page.CodeOf(character);
      // Stops the test here because a result of -1 would turn into code 255 in the cast below.
      ASSERT_GE(found, 1) << number << " code " << code;
      // A control code's glyph may also be a letter of the code page: the letter wins.
      if (code >= 128) {
        EXPECT_EQ(found, code) << number << " " << Hex(character);
      }
      EXPECT_EQ(page.Character(static_cast<std::uint8_t>(found)), character) << number;
    }
    EXPECT_EQ(page.CodeOf(U'\uFFFD'), -1) << number;
  }
  struct Case {
    int page;
    char32_t character;
    int code;
  };
  // The answer depends on the page: ¶ is only the control picture 20 in page 437, but page 850
  // also has it at 0xF4, and that code wins. € is found in page 858 and gives -1 in page 850.
  const Case cases[] = {
      {437, U'ą', -1},        {852, U'ą', 0xA5}, {850, U'ą', -1},   {866, U'ж', 0xA6},
      {437, U'¶', 20},        {850, U'¶', 0xF4}, {850, U'§', 0xF5}, {437, U'☺', 1},
      {437, U'\u00A0', 0xFF}, {850, U'A', 'A'},  {858, U'€', 0xD5}, {850, U'€', -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MustLoad(c.page).CodeOf(c.character), c.code) << c.page << " " << Hex(c.character);
  }
}

// Code page 437 is the program's own table, so that the default needs no converter; it must
// say what the C library says.
TEST(CodePageTest, TheOwnTableOf437AgreesWithTheCLibrary) {
  // Naming the byte order keeps iconv from writing a byte order mark first, so each input byte
  // yields exactly four output bytes.
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  // No Load here: a default page must already hold the 437 table.
  CodePage page;
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    unsigned char out[4] = {};
    // iconv moves both pointers and lowers both counts as it converts, so they are set up anew for
    // each code.
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inAt, &inLeft, &outAt, &outLeft), static_cast<std::size_t>(-1));
    // Joins the bytes lowest first, whatever the byte order of the machine: é arrives as E9 00 00
    // 00 and becomes 0xE9.
    auto expected = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    EXPECT_EQ(Hex(page.Character(static_cast<std::uint8_t>(code))), Hex(expected)) << code;
  }
  iconv_close(converter);
}

// The message spells out the whole list in order, so adding or dropping a page means changing this
// text as well.
TEST(CodePageTest, AnUnsupportedNumberIsRefusedWithTheList) {
  std::string error;
  EXPECT_FALSE(CodePage::Load(1252, error));
  EXPECT_EQ(error,
            "code page 1252 is not one of 437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, "
            "863, 864, 865, 866, 869");
}

}  // namespace
}  // namespace wordview
