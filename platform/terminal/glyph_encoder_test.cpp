#include "platform/terminal/glyph_encoder.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/cp437.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

// A byte a terminal in this character set shows as a character.
bool Shown(unsigned char byte, const std::string& codeset) {
  if (byte >= 0x20 && byte < 0x7F) return true;
  return codeset == "ISO-8859-1" && byte >= 0xA0;
}

// Every code in every locale and terminal: one character the terminal shows, never a control
// byte, through the alternate set only where the description has one. In a multibyte set
// other than UTF-8 (GB18030) a byte above 127 would start a character, never end one.
TEST(GlyphEncoderTest, EveryCodeBecomesACharacterTheTerminalShows) {
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", "ISO-8859-1", "GB18030"}) {
    for (const char* term : {"xterm-256color", "screen", "vt100", "no-such-terminal"}) {
      SCOPED_TRACE(std::string(codeset) + " on " + term);
      TerminalProfile profile = LoadTerminalProfile(term);
      GlyphEncoder encoder = GlyphEncoder::ForCodeset(Cp437Glyphs(), codeset, profile);
      for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const EncodedGlyph& glyph = encoder.Of(static_cast<std::uint8_t>(code));
        if (std::string(codeset) == "UTF-8") {
          EXPECT_EQ(glyph.bytes, Cp437GlyphUtf8(static_cast<std::uint8_t>(code)));
          EXPECT_FALSE(glyph.alternate);
          continue;
        }
        ASSERT_EQ(glyph.bytes.size(), 1u);
        EXPECT_TRUE(Shown(static_cast<unsigned char>(glyph.bytes[0]), codeset));
        if (glyph.alternate) {
          EXPECT_NE(profile.alternatePairs.find(glyph.bytes[0]), std::string::npos);
        }
      }
    }
  }
}

// Outside UTF-8: the locale's own character where it has one, the terminal's line drawing
// where it has the piece, else a plain stand-in.
TEST(GlyphEncoderTest, EachGlyphTakesTheBestWayTheTerminalHas) {
  struct Case {
    const char* codeset;
    const char* term;
    std::uint8_t code;
    const char* bytes;
    bool alternate;
  };
  const Case cases[] = {
      {"ISO-8859-1", "xterm-256color", 0x82, "\xE9", false},  // é
      {"ANSI_X3.4-1968", "xterm-256color", 0x82, "e", false},
      {"ISO-8859-1", "xterm-256color", 0x9C, "\xA3", false},  // £
      {"ANSI_X3.4-1968", "xterm-256color", 0x9C, "}", true},
      {"ANSI_X3.4-1968", "no-such-terminal", 0x9C, "L", false},
      {"ISO-8859-1", "xterm-256color", 0xF8, "\xB0", false},  // °
      {"ANSI_X3.4-1968", "vt100", 0xF8, "f", true},
      {"ISO-8859-1", "xterm-256color", 0xC9, "l", true},  // ╔, drawn single
      {"ISO-8859-1", "screen", 0xC4, "q", true},          // ─
      {"ISO-8859-1", "no-such-terminal", 0xC9, "+", false},
      {"ISO-8859-1", "no-such-terminal", 0xCD, "=", false},    // ═
      {"ISO-8859-1", "no-such-terminal", 0xB3, "|", false},    // │
      {"ANSI_X3.4-1968", "xterm-256color", 0xB0, "#", false},  // ░: xterm's set has none
      {"ANSI_X3.4-1968", "screen", 0xB0, "h", true},           // screen's has
      {"ANSI_X3.4-1968", "xterm-256color", 0xB1, "a", true},   // ▒
      {"ANSI_X3.4-1968", "xterm-256color", 27, "<", false},    // ←: never ESC itself
      {"ANSI_X3.4-1968", "screen", 27, ",", true},
      {"ANSI_X3.4-1968", "xterm-256color", 0, " ", false},
      {"ANSI_X3.4-1968", "xterm-256color", 255, " ", false},
      {"ANSI_X3.4-1968", "xterm-256color", 0x01, "o", false},  // ☺
      {"ISO-8859-1", "xterm-256color", 0xE1, "\xDF", false},   // ß
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " on " + c.term + ", code " + std::to_string(c.code));
    GlyphEncoder encoder =
        GlyphEncoder::ForCodeset(Cp437Glyphs(), c.codeset, LoadTerminalProfile(c.term));
    EXPECT_EQ(encoder.Of(c.code).bytes, c.bytes);
    EXPECT_EQ(encoder.Of(c.code).alternate, c.alternate);
  }
}

// The code page is the encoder's one input: another table gives other glyphs.
TEST(GlyphEncoderTest, AnotherCodePageTableIsEncodedInstead) {
  std::array<char32_t, 256> table = Cp437Glyphs();
  table[0x80] = U'\u20AC';  // a euro sign where code page 437 has Ç
  GlyphEncoder utf8 = GlyphEncoder::Utf8(table);
  EXPECT_EQ(utf8.Of(0x80).bytes, "\xE2\x82\xAC");
  GlyphEncoder latin1 =
      GlyphEncoder::ForCodeset(table, "ISO-8859-1", LoadTerminalProfile("xterm-256color"));
  EXPECT_EQ(latin1.Of(0x80).bytes, "?");  // ISO-8859-1 has no euro sign, nor a stand-in
}

// A package in another code page, outside UTF-8: its accented letters keep their letter where
// the locale has no place for them, as those of code page 437 do; a letter of another script
// has no stand-in.
TEST(GlyphEncoderTest, TheLettersOfOtherCodePagesLoseOnlyTheirAccents) {
  struct Case {
    int codePage;
    const char* codeset;
    std::uint8_t code;
    const char* bytes;
  };
  const Case cases[] = {
      {850, "ANSI_X3.4-1968", 0xB7, "A"},  // À
      {850, "ANSI_X3.4-1968", 0xD8, "I"},  // Ï
      {850, "ANSI_X3.4-1968", 0xD4, "E"},  // È
      {850, "ANSI_X3.4-1968", 0xE4, "o"},  // õ
      {850, "ANSI_X3.4-1968", 0x90, "E"},  // É, as in code page 437
      {850, "ISO-8859-1", 0xB7, "\xC0"},   // the locale's own À first
      {852, "ANSI_X3.4-1968", 0xA5, "a"},  // ą
      {852, "ISO-8859-1", 0xFD, "r"},      // ř
      {852, "ISO-8859-1", 0x9D, "L"},      // Ł
      {857, "ANSI_X3.4-1968", 0x98, "I"},  // İ
      {857, "ANSI_X3.4-1968", 0x9F, "s"},  // ş
      {775, "ANSI_X3.4-1968", 0xEC, "n"},  // ņ
      {865, "ANSI_X3.4-1968", 0x9D, "O"},  // Ø
      {866, "ANSI_X3.4-1968", 0x80, "?"},  // А
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " in " + c.codeset + ", code " +
                 std::to_string(c.code));
    std::string error;
    std::optional<CodePage> page = CodePage::Load(c.codePage, error);
    ASSERT_TRUE(page) << error;
    GlyphEncoder encoder =
        GlyphEncoder::ForCodeset(page->Glyphs(), c.codeset, LoadTerminalProfile("xterm-256color"));
    EXPECT_EQ(encoder.Of(c.code).bytes, c.bytes);
  }
}

// The locale's character set from the environment, with an ISO-8859-1 locale made for the
// test (the C library's localedef, from Debian's locales).
TEST(GlyphEncoderTest, TheLocalesCharacterSetComesFromTheEnvironment) {
  auto set = [](const char* value) { setenv("LC_ALL", value, 1); };
  set("C");
  EXPECT_EQ(LocaleCodeset(), "ANSI_X3.4-1968");
  set("C.UTF-8");
  EXPECT_EQ(LocaleCodeset(), "UTF-8");
  set("xx_NO.SUCH-LOCALE");
  EXPECT_EQ(LocaleCodeset(), "ANSI_X3.4-1968");

  TempDir locales;
  std::string make =
      "localedef -i en_US -f ISO-8859-1 " + locales.path() + "/en_US.ISO-8859-1 >/dev/null 2>&1";
  int made = std::system(make.c_str());
  // localedef reports warnings with exit code 1 and still writes the locale.
  if (made != 0 && made != 256) {
    unsetenv("LC_ALL");
    GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale here (Debian's locales)";
  }
  // A locale from LOCPATH stays cached in the C library for the process's life, so it is
  // looked at in a child that ends without the leak check.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("LOCPATH", locales.path().c_str(), 1);
    setenv("LC_ALL", "en_US.ISO-8859-1", 1);
    std::string codeset = LocaleCodeset();
    ssize_t written = write(pipeEnds[1], codeset.data(), codeset.size());
    _exit(written == static_cast<ssize_t>(codeset.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  char codeset[64] = {};
  ssize_t got = read(pipeEnds[0], codeset, sizeof codeset - 1);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  unsetenv("LC_ALL");
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(codeset), "ISO-8859-1");
}

}  // namespace
}  // namespace wordview
