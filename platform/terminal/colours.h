// The PC's 16 colours on a terminal of any colour depth: the exact VGA palette for 24-bit
// terminals, the nearest entries of the 256-colour cube and grey ramp, the 16 ANSI colours in
// DOS order, 8 colours with bold for the bright foregrounds, or plain, bold and reverse text
// on a terminal without colour; and the SGR parameters that select them.
#ifndef WORDVIEW_PLATFORM_TERMINAL_COLOURS_H_
#define WORDVIEW_PLATFORM_TERMINAL_COLOURS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wordview {

// How the terminal is told a colour.
enum class ColourMode {
  kMonochrome,  // no colour: bold for bright foregrounds, reverse for light backgrounds
  kAnsi8,       // SGR 30-37 and 40-47, bold (SGR 1) for the bright foregrounds
  kAnsi16,      // SGR 30-37 / 90-97 and 40-47 / 100-107
  k256,         // SGR 38;5;n and 48;5;n, n in the colour cube or the grey ramp
  kTrueColour   // SGR 38;2;r;g;b and 48;2;r;g;b with the VGA palette
};

// The colour depth the user asks for (--colours, WORDVIEW_COLOURS); kAuto leaves it to the
// terminal.
enum class ColourChoice { kAuto, kTrueColour, k256, k16, k8 };

// The choice a word names: "auto", "truecolor" (or "24bit"), "256", "16", "8"; nothing for
// any other word.
std::optional<ColourChoice> ColourChoiceNamed(std::string_view name);

// The word that names a choice ("auto", "truecolor", "256", "16", "8").
std::string_view ColourChoiceName(ColourChoice choice);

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

// The entry of the 256-colour palette (16-255, the cube and the grey ramp; never 0-15, which
// follow the user's theme) nearest to a PC colour's VGA colour.
int Palette256Colour(int colour);

// The RGB a 256-colour palette entry from 16 up shows in the usual palette.
Rgb Palette256Rgb(int entry);

// COLORTERM as far as it speaks for the terminal named by `term`: not at all (nullptr) under
// GNU screen (TERM screen, screen.NAME, screen-NAME), which keeps the COLORTERM of the
// terminal it runs in but passes no 24-bit colour on, so that such colours would not show.
const char* ColortermFor(std::string_view term, const char* colorterm);

// The mode for a choice on a terminal: an explicit choice holds; auto gives 24-bit when
// COLORTERM is "truecolor" or "24bit" or the description says so (`directColour`), else by
// the description's number of colours (0 for none).
ColourMode ChooseColourMode(ColourChoice choice, const char* colorterm, int colours,
                            bool directColour);

// How a cell of a PC attribute looks in a mode: what the SGR state is to be. -1 where the
// mode does not use a field. A background of kDefaultBackground is the terminal's own.
struct Look {
  int foreground = -1;  // PC colour 0-15
  int background = -1;  // PC colour 0-7, or kDefaultBackground
  int bold = -1;
  int reverse = -1;
  int blink = -1;
  friend bool operator==(const Look&, const Look&) = default;
};
inline constexpr int kDefaultBackground = 16;

// The look of `attribute` in `mode`; `blink` false leaves blinking out (the terminal has
// none). `blank` asks for a cell without a glyph, whose foreground does not show.
Look LookOf(ColourMode mode, std::uint8_t attribute, bool blink, bool blank);

// The SGR parameters (without CSI and 'm') that take a terminal in `state` to `to`, leaving
// alone the fields `to` does not use (-1); a field unknown in `state` (-1) is always set.
// "" when nothing changes. `state` becomes what the terminal then shows.
std::string SgrChange(ColourMode mode, Look& state, const Look& to);

// Appends the SGR parameters (without CSI or 'm') for a foreground or background colour.
void AppendForeground(std::string& out, ColourMode mode, int colour);
void AppendBackground(std::string& out, ColourMode mode, int colour);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_COLOURS_H_
