/*
 * Converts whole texts between UTF-8 and the bytes of one code page. Going to bytes, each
 * character is decoded and then looked up in the page, and the first that fails ends the
 * conversion with a reason. Going back, runs of plain ASCII are copied whole and other bytes are
 * looked up singly, so that direction reports no failure.
 */
#include "tools/code_page_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/printable_ascii.h"

namespace wordview::tools {

namespace {

std::string DescribeCodePoint(char32_t codePoint) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
  return buffer;
}

// Decodes the code point starting at text[at] and advances at past it. Returns -1 for
// malformed input (a bad lead byte, a missing or bad continuation byte).
long DecodeUtf8(std::string_view text, std::size_t& at) {
  auto lead = static_cast<unsigned char>(text[at]);
  int extra = lead < 0x80           ? 0
              : (lead >> 5) == 0x06 ? 1
              : (lead >> 4) == 0x0E ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  // A failure leaves `at` where it was, so a caller that looped on would never end; both callers
  // stop at once.
  if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) return -1;
  // The lead byte of a longer sequence keeps its low 6 - extra bits. C3 A9 has extra 1: 0xC3 &
  // 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  long value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
  }
  at += static_cast<std::size_t>(extra) + 1;
  return value;
}

}  // namespace

CodePageConversion Utf8ToCodePage(std::string_view utf8, const CodePage& page) {
  CodePageConversion result;
  std::size_t at = 0;
  while (at < utf8.size()) {
    long codePoint = DecodeUtf8(utf8, at);
    if (codePoint < 0) {
      result.error = "the text is not valid UTF-8";
      return result;
    }
    // Control characters are refused without asking the page, so a tab gets the same error as a
    // character the page lacks.
    int code =
        codePoint < 0x20 || codePoint == 0x7F ? -1 : page.CodeOf(static_cast<char32_t>(codePoint));
    if (code < 0) {
      result.error = "character " + DescribeCodePoint(static_cast<char32_t>(codePoint)) +
                     " has no place in code page " + std::to_string(page.number());
      return result;
    }
    result.bytes += static_cast<char>(code);
  }
  return result;
}

// Appends without clearing `characters`; after false it still holds what was decoded before the
// malformed place.
bool DecodeUtf8Text(std::string_view utf8, std::u32string& characters) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    long codePoint = DecodeUtf8(utf8, at);
    if (codePoint < 0) return false;
    characters += static_cast<char32_t>(codePoint);
  }
  return true;
}

void AppendCodePageUtf8(std::string& out, std::string_view bytes, const CodePage& page) {
  for (std::size_t at = 0; at < bytes.size();) {
    // Codes 32 to 126 are their own ASCII characters in every code page (code_page.h): a run
    // of them, most of a text, goes in whole.
    const std::size_t run = PrintableAsciiEnd(bytes, at);
    if (run > at) {
      out.append(bytes.substr(at, run - at));
      at = run;
      continue;
    }
    // The cast keeps codes from 128 up positive where char is signed.
    AppendUtf8(out, page.Character(static_cast<std::uint8_t>(bytes[at++])));
  }
}

std::string CodePageToUtf8(std::string_view bytes, const CodePage& page) {
  std::string out;
  out.reserve(bytes.size());
  AppendCodePageUtf8(out, bytes, page);
  return out;
}

std::vector<std::string> TextsToUtf8(std::vector<std::string> texts, const CodePage& page) {
  for (std::string& text : texts) text = CodePageToUtf8(text, page);
  return texts;
}

}  // namespace wordview::tools
