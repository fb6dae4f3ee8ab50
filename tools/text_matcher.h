// Finding a pattern in the texts of a package as a reader searching a glossary expects it:
// without regard to letter case or accents, through the package's code page, so that "creme"
// finds "CRÈME BRÛLÉE" in a package written in code page 850 and "щука" finds "ЩУКА" in one
// written in 866. Letters are folded to their small, unaccented form (the accents that mark a
// letter of its own, such as the Cyrillic Й or the Turkish dotless ı, are kept); an exact
// matcher compares the bytes.
#ifndef WORDVIEW_TOOLS_TEXT_MATCHER_H_
#define WORDVIEW_TOOLS_TEXT_MATCHER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace wordview::tools {

// The small, unaccented form of a character; the character itself where it has none.
char32_t FoldedCharacter(char32_t character);

class TextMatcher {
 public:
  // A matcher of the UTF-8 `pattern` in texts of `page`, folded unless `exact`. Nothing, with
  // the reason in `error`, when the pattern is empty or not UTF-8.
  static std::optional<TextMatcher> Make(std::string_view pattern, const CodePage& page, bool exact,
                                         std::string& error);

  // Whether the text (bytes of the code page) holds the pattern.
  bool Matches(std::string_view bytes) const;

  // Where the first match in `bytes` that starts at `from` or later starts; npos when none
  // does. Made for long texts: a whole file is searched at the speed of memchr where the
  // pattern has a character that few bytes of the page stand for.
  std::size_t Find(std::string_view bytes, std::size_t from = 0) const;

 private:
  TextMatcher() = default;
  void SetSkips();
  void SetAnchor();
  bool MatchesAt(const std::uint8_t* window) const;
  std::size_t FindByAnchor(std::string_view bytes, std::size_t from) const;
  std::size_t FindBySkips(std::string_view bytes, std::size_t from) const;

  std::array<std::uint8_t, 256> fold_{};  // each byte's stand-in: the first byte that folds alike
  std::string pattern_;                   // the pattern in stand-in bytes
  std::array<std::size_t, 256> skip_{};   // Horspool's shifts, by stand-in byte
  bool possible_ = true;  // false when the pattern has a character no byte of the page matches
  // The pattern's character that the fewest bytes of the page stand for, and those bytes when
  // they are one or two (then searched for with memchr); else no bytes.
  std::size_t anchor_ = 0;
  std::array<std::uint8_t, 2> anchorBytes_{};
  std::size_t anchorByteCount_ = 0;
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_TEXT_MATCHER_H_
