// The printer stream as the listing writes it and the tools and text destination read it: the
// bytes of an Epson-style (ESC/P) printer of 80 columns on 66-line sheets. Carriage return and
// line feed move the head, a form feed starts the next sheet, 14 and 20 switch double width on
// and off for the rest of a line, 18 ends condensed print, and ESC E / ESC F switch emphasis
// on and off. Every other code below 32, and 127, prints nothing.
#ifndef WORDVIEW_PLATFORM_PRINTER_STREAM_H_
#define WORDVIEW_PLATFORM_PRINTER_STREAM_H_

#include <string_view>

namespace wordview::printer_stream {

// The sheet.
inline constexpr int kSheetLines = 66;
inline constexpr int kSheetColumns = 80;

// The codes.
inline constexpr char kCarriageReturn = '\x0D';
inline constexpr char kLineFeed = '\x0A';
inline constexpr char kFormFeed = '\x0C';
inline constexpr char kDoubleWidthOn = '\x0E';
inline constexpr char kDoubleWidthOff = '\x14';
inline constexpr char kCondensedOff = '\x12';
inline constexpr char kEscape = '\x1B';
// What follows kEscape.
inline constexpr char kEmphasisOnCommand = 'E';
inline constexpr char kEmphasisOffCommand = 'F';

inline constexpr std::string_view kEmphasisOn =
    "\x1B"
    "E";
inline constexpr std::string_view kEmphasisOff =
    "\x1B"
    "F";

// Whether a byte puts a glyph (or a blank) on the sheet rather than controlling the printer.
constexpr bool Prints(unsigned char code) {
  return code >= 0x20 && code != 0x7F;
}

}  // namespace wordview::printer_stream

#endif  // WORDVIEW_PLATFORM_PRINTER_STREAM_H_
