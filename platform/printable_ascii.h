// Runs of printable ASCII (codes 32 to 126), most of any text the program writes: the
// conversions to UTF-8 and to terminal-safe text pass such a run on whole instead of taking
// it a character at a time, and find its end eight bytes at a time.
#ifndef WORDVIEW_PLATFORM_PRINTABLE_ASCII_H_
#define WORDVIEW_PLATFORM_PRINTABLE_ASCII_H_

#include <cstdint>
#include <cstring>
#include <string_view>

namespace wordview {

inline bool IsPrintableAscii(char byte) {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(byte) - 0x20) < 0x5F;
}

// The end of the run of printable ASCII in `text` that starts at `at`: the place of the first
// other byte from there, or the text's size.
inline std::size_t PrintableAsciiEnd(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  while (at + 8 <= text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    // A byte of 128 or more, one below 32, or 127 (zero once 127 is taken away).
    const std::uint64_t del = word ^ (kOnes * 0x7F);
    const std::uint64_t other =
        (word | ((word - kOnes * 0x20) & ~word) | ((del - kOnes) & ~del)) & kHighs;
    if (other != 0) break;
    at += 8;
  }
  while (at < text.size() && IsPrintableAscii(text[at])) ++at;
  return at;
}

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTABLE_ASCII_H_
