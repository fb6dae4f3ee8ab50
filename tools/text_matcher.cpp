#include "tools/text_matcher.h"

#include <algorithm>

#include "tools/code_page_text.h"

namespace wordview::tools {

namespace {

// The unaccented small letter of U+00C0 to U+00FF and of U+0100 to U+017F; '.' where the
// letter has no unaccented form (Æ, Ø, Ł, Œ, ...), which then only loses its case.
constexpr std::string_view kLatin1Letters =
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.."
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.y";
constexpr std::string_view kLatinExtendedLetters =
    "aaaaaaccccccccdd..eeeeeeeeeegggg"
    "gggghh..iiiiiiiii...jjkk.lllllll"
    "l..nnnnnn...oooooo..rrrrrrssssss"
    "sstttt..uuuuuuuuuuuuwwyyyzzzzzz.";

// The small letter of a capital that has no unaccented form.
char32_t SmallLetter(char32_t c) {
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x100 && c <= 0x137) return c | 1;
  if (c >= 0x139 && c <= 0x148) return c + (c & 1);
  if (c >= 0x14A && c <= 0x177) return c | 1;
  return c;
}

char32_t FoldGreek(char32_t c) {
  switch (c) {
    case 0x386:
    case 0x3AC:
      return 0x3B1;  // alpha
    case 0x388:
    case 0x3AD:
      return 0x3B5;  // epsilon
    case 0x389:
    case 0x3AE:
      return 0x3B7;  // eta
    case 0x38A:
    case 0x390:
    case 0x3AA:
    case 0x3AF:
    case 0x3CA:
      return 0x3B9;  // iota
    case 0x38C:
    case 0x3CC:
      return 0x3BF;  // omicron
    case 0x38E:
    case 0x3AB:
    case 0x3B0:
    case 0x3CB:
    case 0x3CD:
      return 0x3C5;  // upsilon
    case 0x38F:
    case 0x3CE:
      return 0x3C9;  // omega
    case 0x3C2:
      return 0x3C3;  // final sigma
    default:
      break;
  }
  if (c >= 0x391 && c <= 0x3A9) return c + 0x20;
  return c;
}

char32_t FoldCyrillic(char32_t c) {
  switch (c) {
    case 0x400:
    case 0x401:
    case 0x450:
    case 0x451:
      return 0x435;  // Ѐ Ё ѐ ё: е
    case 0x40D:
    case 0x45D:
      return 0x438;  // Ѝ ѝ: и
    default:
      break;
  }
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  return c;
}

}  // namespace

char32_t FoldedCharacter(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xFF) {
    char base = kLatin1Letters[c - 0xC0];
    return base == '.' ? SmallLetter(c) : static_cast<char32_t>(base);
  }
  if (c >= 0x100 && c <= 0x17F) {
    char base = kLatinExtendedLetters[c - 0x100];
    return base == '.' ? SmallLetter(c) : static_cast<char32_t>(base);
  }
  if (c >= 0x386 && c <= 0x3CE) return FoldGreek(c);
  if (c >= 0x400 && c <= 0x45F) return FoldCyrillic(c);
  return c;
}

void TextMatcher::SetSkips() {
  std::array<std::size_t, 256> byStandIn;
  byStandIn.fill(pattern_.size());
  for (std::size_t i = 0; i + 1 < pattern_.size(); ++i) {
    byStandIn[static_cast<std::uint8_t>(pattern_[i])] = pattern_.size() - 1 - i;
  }
  for (std::size_t code = 0; code < 256; ++code) skip_[code] = byStandIn[fold_[code]];
}

std::optional<TextMatcher> TextMatcher::Make(std::string_view pattern, const CodePage& page,
                                             bool exact, std::string& error) {
  if (pattern.empty()) {
    error = "the pattern is empty";
    return std::nullopt;
  }
  TextMatcher matcher;
  std::array<char32_t, 256> folded{};
  for (int code = 0; code < 256; ++code) {
    char32_t c = page.Character(static_cast<std::uint8_t>(code));
    folded[static_cast<std::size_t>(code)] = exact ? c : FoldedCharacter(c);
  }
  for (int code = 0; code < 256; ++code) {
    auto first = std::find(folded.begin(), folded.end(), folded[static_cast<std::size_t>(code)]);
    matcher.fold_[static_cast<std::size_t>(code)] =
        exact ? static_cast<std::uint8_t>(code) : static_cast<std::uint8_t>(first - folded.begin());
  }
  std::u32string characters;
  if (!DecodeUtf8Text(pattern, characters)) {
    error = "the pattern is not valid UTF-8";
    return std::nullopt;
  }
  if (exact) {
    CodePageConversion bytes = Utf8ToCodePage(pattern, page);
    matcher.possible_ = bytes.error.empty();
    matcher.pattern_ = std::move(bytes.bytes);
    matcher.SetSkips();
    return matcher;
  }
  for (char32_t c : characters) {
    auto at = std::find(folded.begin(), folded.end(), FoldedCharacter(c));
    if (at == folded.end() || c < 0x20 || c == 0x7F) {
      matcher.possible_ = false;
      break;
    }
    matcher.pattern_ +=
        static_cast<char>(matcher.fold_[static_cast<std::size_t>(at - folded.begin())]);
  }
  matcher.SetSkips();
  return matcher;
}

bool TextMatcher::Matches(std::string_view bytes) const {
  const std::size_t length = pattern_.size();
  if (!possible_ || bytes.size() < length) return false;
  // Horspool's search over the stand-in bytes: the window moves by how far the stand-in of
  // its last byte lies from the pattern's end.
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* pattern = reinterpret_cast<const std::uint8_t*>(pattern_.data());
  const std::size_t last = length - 1;
  const std::size_t end = bytes.size() - last;
  for (std::size_t at = 0; at < end;) {
    const std::uint8_t tail = text[at + last];
    if (fold_[tail] == pattern[last]) {
      std::size_t j = 0;
      while (j < last && fold_[text[at + j]] == pattern[j]) ++j;
      if (j == last) return true;
    }
    at += skip_[tail];
  }
  return false;
}

}  // namespace wordview::tools
