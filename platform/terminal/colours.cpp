#include "platform/terminal/colours.h"

#include <array>
#include <cstring>

namespace wordview {

namespace {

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

void AppendRgb(std::string& out, const char* lead, Rgb rgb) {
  out += lead;
  out += std::to_string(rgb.red);
  out += ';';
  out += std::to_string(rgb.green);
  out += ';';
  out += std::to_string(rgb.blue);
}

}  // namespace

Rgb VgaColour(int colour) {
  return kVga[colour & 15];
}

int AnsiColour(int colour) {
  return (colour & 8) | ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

ColourMode ColourModeFor(const char* colorterm) {
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColourMode::kTrueColour;
  }
  return ColourMode::kAnsi16;
}

void AppendForeground(std::string& out, ColourMode mode, int colour) {
  if (mode == ColourMode::kTrueColour) {
    AppendRgb(out, "38;2;", VgaColour(colour));
    return;
  }
  int ansi = AnsiColour(colour);
  out += std::to_string((ansi & 8) ? 90 + (ansi & 7) : 30 + ansi);
}

void AppendBackground(std::string& out, ColourMode mode, int colour) {
  if (mode == ColourMode::kTrueColour) {
    AppendRgb(out, "48;2;", VgaColour(colour));
    return;
  }
  int ansi = AnsiColour(colour);
  out += std::to_string((ansi & 8) ? 100 + (ansi & 7) : 40 + ansi);
}

}  // namespace wordview
