#include "tools/text_matcher.h"

#include <algorithm>
#include <cstring>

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
    matcher.SetAnchor();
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
  matcher.SetAnchor();
  return matcher;
}

void TextMatcher::SetAnchor() {
  std::array<std::size_t, 256> bytesOf{};  // by stand-in: how many bytes stand for it
  for (std::uint8_t standIn : fold_) ++bytesOf[standIn];
  // The fewer bytes stand for a character, the fewer places to try; the blank, which pads
  // every line, comes last.
  auto rank = [&](std::size_t i) {
    const auto standIn = static_cast<std::uint8_t>(pattern_[i]);
    return standIn == fold_[' '] ? std::size_t{256} : bytesOf[standIn];
  };
  for (std::size_t i = 1; i < pattern_.size(); ++i) {
    if (rank(i) < rank(anchor_)) anchor_ = i;
  }
  anchorByteCount_ = 0;
  if (pattern_.empty() || bytesOf[static_cast<std::uint8_t>(pattern_[anchor_])] > 2) return;
  for (std::size_t code = 0; code < 256; ++code) {
    if (fold_[code] == static_cast<std::uint8_t>(pattern_[anchor_]))
      anchorBytes_[anchorByteCount_++] = static_cast<std::uint8_t>(code);
  }
}

bool TextMatcher::MatchesAt(const std::uint8_t* window) const {
  const auto* pattern = reinterpret_cast<const std::uint8_t*>(pattern_.data());
  for (std::size_t j = 0; j < pattern_.size(); ++j) {
    if (fold_[window[j]] != pattern[j]) return false;
  }
  return true;
}

bool TextMatcher::Matches(std::string_view bytes) const {
  return Find(bytes) != std::string_view::npos;
}

std::size_t TextMatcher::Find(std::string_view bytes, std::size_t from) const {
  if (!possible_ || from > bytes.size() || bytes.size() - from < pattern_.size())
    return std::string_view::npos;
  return anchorByteCount_ > 0 ? FindByAnchor(bytes, from) : FindBySkips(bytes, from);
}

std::size_t TextMatcher::FindByAnchor(std::string_view bytes, std::size_t from) const {
  // A window is tried only where its anchor character stands. The text is taken a block at a
  // time, in which the next place of each anchor byte is kept until the search passes it:
  // a byte that is rare or missing costs one scan of the block, and a search that stops
  // early has not scanned the whole rest of the text for it.
  constexpr std::size_t kBlock = 1024;
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* end = text + (bytes.size() - pattern_.size()) + anchor_ + 1;
  for (const std::uint8_t* block = text + from + anchor_; block < end; block += kBlock) {
    const std::uint8_t* blockEnd =
        static_cast<std::size_t>(end - block) > kBlock ? block + kBlock : end;
    auto next = [blockEnd](std::uint8_t byte, const std::uint8_t* at) {
      const void* found = std::memchr(at, byte, static_cast<std::size_t>(blockEnd - at));
      return found ? static_cast<const std::uint8_t*>(found) : blockEnd;
    };
    std::array<const std::uint8_t*, 2> places = {next(anchorBytes_[0], block), blockEnd};
    if (anchorByteCount_ == 2) places[1] = next(anchorBytes_[1], block);
    for (;;) {
      const std::uint8_t* place = std::min(places[0], places[1]);
      if (place == blockEnd) break;
      if (MatchesAt(place - anchor_)) return static_cast<std::size_t>(place - anchor_ - text);
      for (std::size_t i = 0; i < anchorByteCount_; ++i) {
        if (places[i] == place) places[i] = next(anchorBytes_[i], place + 1);
      }
    }
  }
  return std::string_view::npos;
}

std::size_t TextMatcher::FindBySkips(std::string_view bytes, std::size_t from) const {
  // Horspool's search over the stand-in bytes: the window moves by how far the stand-in of
  // its last byte lies from the pattern's end.
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t last = pattern_.size() - 1;
  const std::size_t end = bytes.size() - last;
  for (std::size_t at = from; at < end; at += skip_[text[at + last]]) {
    if (MatchesAt(text + at)) return at;
  }
  return std::string_view::npos;
}

}  // namespace wordview::tools
