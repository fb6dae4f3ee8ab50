// The PC's 16 colours on a terminal: the exact VGA palette for 24-bit terminals, or the 16
// ANSI colours in DOS order, and the SGR parameters that select them.
#ifndef WORDVIEW_PLATFORM_TERMINAL_COLOURS_H_
#define WORDVIEW_PLATFORM_TERMINAL_COLOURS_H_

#include <cstdint>
#include <string>

namespace wordview {

// How the terminal is told a colour.
enum class ColourMode {
  kAnsi16,     // SGR 30-37 / 90-97 and 40-47 / 100-107
  kTrueColour  // SGR 38;2;r;g;b and 48;2;r;g;b with the VGA palette
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The VGA colour of a PC colour number. REQUIRES: 0 <= colour <= 15.
Rgb VgaColour(int colour);

// The ANSI colour number (0-7, plus 8 for the bright half) of a PC colour number: the PC
// counts blue as bit 0 and red as bit 2, ANSI the other way round.
int AnsiColour(int colour);

// The mode the environment asks for: 24-bit when COLORTERM is "truecolor" or "24bit".
ColourMode ColourModeFor(const char* colorterm);

// Appends the SGR parameters (without CSI or 'm') for a foreground or background colour.
void AppendForeground(std::string& out, ColourMode mode, int colour);
void AppendBackground(std::string& out, ColourMode mode, int colour);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_COLOURS_H_
