// The national DOS code pages a package may be written in. A package's bytes stay what they
// are everywhere in the program; only where a byte becomes a character (the screen, a typed
// key, the PDF of a listing, the data tools' readable sources) does the chosen code page
// decide which one. Codes 128 to 255 follow the code page, as the C library's converters
// (iconv) define it; codes below 32 and 127 keep the PC's graphic glyphs whatever the code
// page, as the PC's display adapter drew them.
#ifndef WORDVIEW_PLATFORM_CODE_PAGE_H_
#define WORDVIEW_PLATFORM_CODE_PAGE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wordview {

inline constexpr int kDefaultCodePage = 437;

// A code page a package may be written in, and the languages it was made for.
struct SupportedCodePage {
  int number;
  std::string_view languages;
};

// The code pages a package may be written in, in ascending order.
const std::array<SupportedCodePage, 16>& SupportedCodePages();

bool IsSupportedCodePage(int number);

// The number of a supported code page written in `text` ("850"), or nothing.
std::optional<int> ParseCodePageNumber(std::string_view text);

// The supported numbers as the user reads them: "437, 737, ..., 869".
std::string SupportedCodePageList();

class CodePage {
 public:
  // Code page 437, the PC's own; always there.
  CodePage();

  // The table of a code page. Code page 437 is the program's own table; the others come from
  // the C library's converter of that name. Returns nothing, with a one-line message in
  // `error`, when the number is not supported or the C library cannot convert it.
  static std::optional<CodePage> Load(int number, std::string& error);

  int number() const { return number_; }

  // What a code stands for in a text: the code page's character for codes 128 to 255 (U+FFFD
  // for a code the code page leaves undefined), the PC's glyph for codes 1 to 31 and 127, a
  // blank for code 0.
  char32_t Character(std::uint8_t code) const { return characters_[code]; }

  // The glyph the screen draws for a code: its character, except that a no-break space shows
  // as a blank, a soft hyphen as the dash the PC drew, and a mark that would combine with its
  // neighbour in its spacing form, so that every code fills exactly one cell with something
  // the terminal shows.
  char32_t Glyph(std::uint8_t code) const { return glyphs_[code]; }
  const std::array<char32_t, 256>& Glyphs() const { return glyphs_; }

  // The code of a character typed or written in a text, or -1 when the code page lacks it.
  // Where a letter of the code page and the glyph of a control code look the same (the
  // pilcrow and the section sign of code page 850), the letter's code wins.
  int CodeOf(char32_t character) const;

 private:
  CodePage(int number, const std::array<char32_t, 256>& characters);

  int number_;
  std::array<char32_t, 256> characters_;
  std::array<char32_t, 256> glyphs_;
  std::vector<std::pair<char32_t, std::uint8_t>> codes_;  // sorted by character
};

// The characters of bytes 128 to 255 in the single-byte character set `name` (as the C
// library's converters name it: "CP850", "ISO-8859-1"), U+FFFD for a byte it leaves
// undefined. Nothing, with the reason in `error`, when the C library cannot convert it.
std::optional<std::array<char32_t, 128>> SingleByteUpperHalf(const std::string& name,
                                                             std::string& error);

// Code page 437, built once and never changed.
const CodePage& CodePage437();

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_CODE_PAGE_H_
