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

// What one byte of a stream does to the printer, an ESC and the command after it read as one.
enum class Action {
  kNothing,  // a control code with no effect, an ESC (its command comes next) or an unknown command
  kPrint,    // puts its glyph or a blank at the head
  kReturnHead,   // CR: back to the first column
  kAdvanceLine,  // LF: down a line
  kEjectSheet,   // FF: to the top of the next sheet
  kStartDoubleWidth,
  kEndDoubleWidth,
  kStartEmphasis,
  kEndEmphasis,
};

// Reads a stream a byte at a time for those that lay it out (the text destination, the
// tools' sheets), so that each knows the codes the same way; it holds only whether the byte
// before was an ESC.
class Reader {
 public:
  constexpr Action Take(unsigned char code) {
    if (afterEscape_) {
      afterEscape_ = false;
      if (code == kEmphasisOnCommand) return Action::kStartEmphasis;
      if (code == kEmphasisOffCommand) return Action::kEndEmphasis;
      return Action::kNothing;
    }
    switch (code) {
      case kCarriageReturn:
        return Action::kReturnHead;
      case kLineFeed:
        return Action::kAdvanceLine;
      case kFormFeed:
        return Action::kEjectSheet;
      case kDoubleWidthOn:
        return Action::kStartDoubleWidth;
      case kDoubleWidthOff:
        return Action::kEndDoubleWidth;
      case kEscape:
        afterEscape_ = true;
        return Action::kNothing;
      default:
        return Prints(code) ? Action::kPrint : Action::kNothing;
    }
  }
  // A job's end: an ESC as its last byte has no command to take.
  constexpr void Reset() { afterEscape_ = false; }

 private:
  bool afterEscape_ = false;
};

}  // namespace wordview::printer_stream

#endif  // WORDVIEW_PLATFORM_PRINTER_STREAM_H_
