#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/cp437.h"

namespace wordview {

namespace {

constexpr std::array<SupportedCodePage, 16> kSupported = {{
    {437, "English"},
    {737, "Greek"},
    {775, "Baltic"},
    {850, "Western European"},
    {852, "Central European"},
    {855, "Cyrillic"},
    {857, "Turkish"},
    {858, "Western European with the euro"},
    {860, "Portuguese"},
    {861, "Icelandic"},
    {862, "Hebrew"},
    {863, "Canadian French"},
    {864, "Arabic"},
    {865, "Nordic"},
    {866, "Russian"},
    {869, "Greek"},
}};

constexpr char32_t kNoBreakSpace = U'\u00A0';
constexpr char32_t kUndefined = U'\uFFFD';
// The soft hyphen of the Western and Central European code pages is a dash on the PC's screen;
// terminals that shape their text hide it as an invisible format character.
constexpr char32_t kSoftHyphen = U'\u00AD';
// Code page 864's shadda combines with the letter before it; its isolated form takes a cell.
constexpr char32_t kShadda = U'\u0651';
constexpr char32_t kShaddaIsolated = U'\uFE7C';

// The PC's glyphs of the codes below 128: the graphic glyphs of the control codes, ASCII.
std::array<char32_t, 256> LowerHalf() {
  std::array<char32_t, 256> characters{};
  for (int code = 0; code < 128; ++code) {
    characters[code] = Cp437ToUnicode(static_cast<std::uint8_t>(code));
  }
  return characters;
}

}  // namespace

std::optional<std::array<char32_t, 128>> SingleByteUpperHalf(const std::string& name,
                                                             std::string& error) {
  iconv_t converter = iconv_open("UTF-32LE", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::array<char32_t, 128> characters{};
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    unsigned char out[8] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    // One byte gives one character in every supported code page; anything else (a code the
    // character set leaves undefined) is the replacement character.
    characters[code - 128] =
        done == static_cast<std::size_t>(-1) || sizeof out - outLeft != 4
            ? kUndefined
            : static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }
  iconv_close(converter);
  return characters;
}

const std::array<SupportedCodePage, 16>& SupportedCodePages() {
  return kSupported;
}

bool IsSupportedCodePage(int number) {
  return std::any_of(kSupported.begin(), kSupported.end(),
                     [number](const SupportedCodePage& page) { return page.number == number; });
}

std::optional<int> ParseCodePageNumber(std::string_view text) {
  int number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!IsSupportedCodePage(number)) return std::nullopt;
  return number;
}

std::string SupportedCodePageList() {
  std::string list;
  for (const SupportedCodePage& page : kSupported) {
    if (!list.empty()) list += ", ";
    list += std::to_string(page.number);
  }
  return list;
}

CodePage::CodePage()
    : CodePage(kDefaultCodePage, [] {
        std::array<char32_t, 256> characters = LowerHalf();
        for (int code = 128; code < 256; ++code) {
          characters[code] = Cp437ToUnicode(static_cast<std::uint8_t>(code));
        }
        characters[255] = kNoBreakSpace;  // drawn as a blank, written as what it is
        return characters;
      }()) {}

CodePage::CodePage(int number, const std::array<char32_t, 256>& characters)
    : number_(number), characters_(characters) {
  for (int code = 0; code < 256; ++code) {
    char32_t character = characters_[code];
    glyphs_[code] = character == kNoBreakSpace ? U' '
                    : character == kSoftHyphen ? U'-'
                    : character == kShadda     ? kShaddaIsolated
                                               : character;
  }
  // The letters of the code page first, so that they win over a control code's glyph.
  for (int code = 128; code < 256; ++code) {
    if (characters_[code] != kUndefined) {
      codes_.emplace_back(characters_[code], static_cast<std::uint8_t>(code));
    }
  }
  for (int code = 1; code < 128; ++code) {
    codes_.emplace_back(characters_[code], static_cast<std::uint8_t>(code));
  }
  std::stable_sort(codes_.begin(), codes_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  codes_.erase(std::unique(codes_.begin(), codes_.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               codes_.end());
}

std::optional<CodePage> CodePage::Load(int number, std::string& error) {
  if (!IsSupportedCodePage(number)) {
    error = "code page " + std::to_string(number) + " is not one of " + SupportedCodePageList();
    return std::nullopt;
  }
  if (number == kDefaultCodePage) return CodePage();
  std::string name = "CP" + std::to_string(number);
  std::string why;
  std::optional<std::array<char32_t, 128>> upper = SingleByteUpperHalf(name, why);
  if (!upper) {
    error = "code page " + std::to_string(number) + " needs the C library's converter " + name +
            " (" + why + ")";
    return std::nullopt;
  }
  std::array<char32_t, 256> characters = LowerHalf();
  std::copy(upper->begin(), upper->end(), characters.begin() + 128);
  return CodePage(number, characters);
}

const CodePage& CodePage437() {
  static const CodePage page;  // immutable after construction
  return page;
}

int CodePage::CodeOf(char32_t character) const {
  auto found = std::lower_bound(codes_.begin(), codes_.end(), character,
                                [](const auto& entry, char32_t c) { return entry.first < c; });
  if (found == codes_.end() || found->first != character) return -1;
  return found->second;
}

}  // namespace wordview
