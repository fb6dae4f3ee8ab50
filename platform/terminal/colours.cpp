/*
 * Turns a PC attribute into SGR parameters in two steps: LookOf settles which fields matter in a
 * colour mode, and SgrChange writes the differences from the terminal's present state and updates
 * that state. Colours keep their PC numbers until the parameters are written, and become RGB
 * values, palette entries or ANSI numbers there. The caller must therefore keep one Look per
 * terminal and pass it to each change in the order the output is sent.
 */
#include "platform/terminal/colours.h"

#include <array>
#include <cstring>
#include <utility>

namespace wordview {

namespace {

// Indexed by PC colour number. Entry 6 has half the green its neighbours suggest, which makes it
// brown instead of dark yellow.
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The six levels of each axis of the 256-colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

void AppendRgb(std::string& out, const char* lead, Rgb rgb) {
  out += lead;
  out += std::to_string(rgb.red);
  out += ';';
  out += std::to_string(rgb.green);
  out += ';';
  out += std::to_string(rgb.blue);
}

// The squared distance is enough for comparing, so no root is taken; its largest value, 3 * 255 *
// 255, fits an int.
int Distance(Rgb a, Rgb b) {
  int red = a.red - b.red;
  int green = a.green - b.green;
  int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// How light a PC colour looks, for the reverse video of a terminal without colour.
int Lightness(int colour) {
  // Green weighs most and blue least: blue (1) scores 170, green (2) 1020 and light grey (7) 1700.
  Rgb rgb = VgaColour(colour);
  return 3 * rgb.red + 6 * rgb.green + rgb.blue;
}

void Add(std::string& parameters, const std::string& parameter) {
  if (!parameters.empty()) parameters += ';';
  parameters += parameter;
}

bool Changes(int from, int to) {
  return to >= 0 && to != from;
}

// The SGR parameters of a foreground or background colour in a mode.
void AppendColour(std::string& out, ColourMode mode, int colour, bool background) {
  switch (mode) {
    case ColourMode::kTrueColour:
      AppendRgb(out, background ? "48;2;" : "38;2;", VgaColour(colour));
      return;
    case ColourMode::k256:
      out += (background ? "48;5;" : "38;5;") + std::to_string(Palette256Colour(colour));
      return;
    case ColourMode::kAnsi8:
      // Drops the bright bit, since eight colours have no codes for it; LookOf asks for bold
      // instead. Bright red, PC 12, is ANSI 9 and gives 31 here.
      out += std::to_string((background ? 40 : 30) + (AnsiColour(colour) & 7));
      return;
    case ColourMode::kAnsi16:
    // A monochrome look from LookOf names no foreground and only the default background, so
    // SgrChange does not come here with one.
    case ColourMode::kMonochrome:
      break;
  }
  int ansi = AnsiColour(colour);
  // Bright blue, PC 9, is ANSI 12: the bright bit picks base 90 and the low bits add 4, giving 94.
  int base = (ansi & 8) ? (background ? 100 : 90) : (background ? 40 : 30);
  out += std::to_string(base + (ansi & 7));
}

}  // namespace

std::optional<ColourChoice> ColourChoiceNamed(std::string_view name) {
  if (name == "auto") return ColourChoice::kAuto;
  if (name == "truecolor" || name == "24bit") return ColourChoice::kTrueColour;
  if (name == "256") return ColourChoice::k256;
  if (name == "16") return ColourChoice::k16;
  if (name == "8") return ColourChoice::k8;
  return std::nullopt;
}

std::string_view ColourChoiceName(ColourChoice choice) {
  switch (choice) {
    case ColourChoice::kTrueColour:
      return "truecolor";
    case ColourChoice::k256:
      return "256";
    case ColourChoice::k16:
      return "16";
    case ColourChoice::k8:
      return "8";
    case ColourChoice::kAuto:
      break;
  }
  return "auto";
}

Rgb VgaColour(int colour) {
  return kVga[colour & 15];
}

int AnsiColour(int colour) {
  // Swaps bits 0 and 2 and keeps bits 1 and 3, so PC 6 (binary 110) becomes ANSI 3 (binary 011).
  return (colour & 8) | ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

Rgb Palette256Rgb(int entry) {
  if (entry >= 232) {
    // The ramp runs from 8 at entry 232 to 238 at entry 255, so it fits a byte.
    auto grey = static_cast<std::uint8_t>(8 + 10 * (entry - 232));
    return Rgb{grey, grey, grey};
  }
  // Red counts in steps of 36, green in 6 and blue in 1: entry 130 leaves 114, which is levels 3,
  // 1, 0, or RGB 175, 95, 0.
  int cube = entry - 16;
  return Rgb{static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
             static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
             static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

int Palette256Colour(int colour) {
  // Worked out once: a frame in 256 colours asks for an entry at every change of pen, and
  // the search goes over the whole palette.
  static const std::array<int, 16> kNearest = [] {
    std::array<int, 16> nearest{};
    for (int pc = 0; pc < 16; ++pc) {
      const Rgb wanted = VgaColour(pc);
      int best = 16;
      for (int entry = 17; entry < 256; ++entry) {
        // A tie keeps the lower entry. Light grey, 170 in each part, ends at entry 248, whose grey
        // of 168 is closer than the cube's 175.
        if (Distance(Palette256Rgb(entry), wanted) < Distance(Palette256Rgb(best), wanted)) {
          best = entry;
        }
      }
      nearest[static_cast<std::size_t>(pc)] = best;
    }
    return nearest;
  }();
  // The number is used unmasked, so it must be 0 to 15.
  return kNearest[static_cast<std::size_t>(colour)];
}

const char* ColortermFor(std::string_view term, const char* colorterm) {
  bool screen = term == "screen" || term.starts_with("screen.") || term.starts_with("screen-");
  return screen ? nullptr : colorterm;
}

ColourMode ChooseColourMode(ColourChoice choice, const char* colorterm, int colours,
                            bool directColour) {
  switch (choice) {
    case ColourChoice::kTrueColour:
      return ColourMode::kTrueColour;
    case ColourChoice::k256:
      return ColourMode::k256;
    case ColourChoice::k16:
      return ColourMode::kAnsi16;
    case ColourChoice::k8:
      return ColourMode::kAnsi8;
    case ColourChoice::kAuto:
      break;
  }
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColourMode::kTrueColour;
  }
  if (directColour) return ColourMode::kTrueColour;
  // The largest depth is tried first, and a count in between falls to the next lower mode: 88
  // colours give kAnsi16.
  if (colours >= 256) return ColourMode::k256;
  if (colours >= 16) return ColourMode::kAnsi16;
  if (colours >= 8) return ColourMode::kAnsi8;
  return ColourMode::kMonochrome;
}

Look LookOf(ColourMode mode, std::uint8_t attribute, bool blink, bool blank) {
  int foreground = attribute & 15;
  // Bit 7 is blink, not a bright background: 0x9E is foreground 14 on background 1, blinking.
  int background = (attribute >> 4) & 7;
  Look look;
  look.blink = blink ? attribute >> 7 : -1;
  if (mode == ColourMode::kMonochrome) {
    // Light on dark is plain text, dark on light is reverse video, as on a monochrome
    // display; the background is always the terminal's own.
    look.background = kDefaultBackground;
    // Equal lightness stays plain. 0x70 compares 1700 with 0 and is reversed; 0x1F compares 170
    // with 2550 and is plain and bold.
    look.reverse = Lightness(background) > Lightness(foreground) ? 1 : 0;
    if (!blank) look.bold = look.reverse == 0 && (foreground & 8) ? 1 : 0;
    return look;
  }
  look.background = background;
  // Leaving the foreground unused spares a colour change for blanks between words.
  if (blank) return look;
  look.foreground = foreground;
  if (mode == ColourMode::kAnsi8) look.bold = (foreground & 8) ? 1 : 0;
  return look;
}

std::string SgrChange(ColourMode mode, Look& state, const Look& to) {
  std::string parameters;
  // A copy, because base refers to the caller's state and is overwritten below when SGR 0 is sent.
  const Look from = state;
  Look& base = state;
  // A terminal without colour may know no way to turn one attribute off but SGR 0.
  bool turnsOff = (from.bold != 0 && to.bold == 0) || (from.reverse != 0 && to.reverse == 0) ||
                  (from.blink != 0 && to.blink == 0);
  if (mode == ColourMode::kMonochrome && turnsOff) {
    parameters = "0";
    // After SGR 0 all attributes are known to be off, so those still wanted are added again below:
    // going from bold to reverse gives "0;7".
    base = Look{-1, kDefaultBackground, 0, 0, 0};
  }
  if (Changes(base.foreground, to.foreground)) {
    std::string p;
    AppendForeground(p, mode, to.foreground);
    Add(parameters, p);
  }
  if (Changes(base.background, to.background)) {
    std::string p;
    if (to.background == kDefaultBackground) {
      p = "49";
    } else {
      AppendBackground(p, mode, to.background);
    }
    Add(parameters, p);
  }
  if (Changes(base.bold, to.bold)) Add(parameters, to.bold ? "1" : "22");
  if (Changes(base.reverse, to.reverse)) Add(parameters, to.reverse ? "7" : "27");
  if (Changes(base.blink, to.blink)) Add(parameters, to.blink ? "5" : "25");
  const std::array<std::pair<int*, int>, 5> fields = {{{&base.foreground, to.foreground},
                                                       {&base.background, to.background},
                                                       {&base.bold, to.bold},
                                                       {&base.reverse, to.reverse},
                                                       {&base.blink, to.blink}}};
  for (auto [field, wanted] : fields) {
    // Unused fields keep their known value, so a foreground set before a blank need not be sent
    // again after it.
    if (wanted >= 0) *field = wanted;
  }
  return parameters;
}

void AppendForeground(std::string& out, ColourMode mode, int colour) {
  AppendColour(out, mode, colour, false);
}

void AppendBackground(std::string& out, ColourMode mode, int colour) {
  AppendColour(out, mode, colour, true);
}

}  // namespace wordview
