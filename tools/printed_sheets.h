// What a printer stream puts on paper: the glyphs of each sheet at their line and column,
// with their width and weight, as an Epson-style printer with 80 columns and 66-line sheets
// lays them out. wordview-print draws these sheets as a PDF.
#ifndef WORDVIEW_TOOLS_PRINTED_SHEETS_H_
#define WORDVIEW_TOOLS_PRINTED_SHEETS_H_

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer_stream.h"

namespace wordview::tools {

using printer_stream::kSheetColumns;
using printer_stream::kSheetLines;

// One glyph on a sheet. Line and column are 0-based; a double-width glyph covers its column
// and the next.
struct PrintedGlyph {
  int line = 0;
  int column = 0;
  std::uint8_t code = ' ';
  bool doubleWidth = false;
  bool emphasised = false;
  friend bool operator==(const PrintedGlyph&, const PrintedGlyph&) = default;
};

struct PrintedSheet {
  std::vector<PrintedGlyph> glyphs;  // blanks are left out
};

// Lays out a stream as it comes, a piece at a time, and hands on each sheet as soon as nothing
// more can land on it, so that a stream of any length is laid out in the room of one sheet.
// The rules are those of LayOutSheets below.
class SheetLayouter {
 public:
  explicit SheetLayouter(std::function<void(const PrintedSheet&)> take) : take_(std::move(take)) {}
  // Lays out the next bytes of the stream.
  void Feed(std::string_view bytes);
  // Hands on the last sheet that holds a glyph (the first sheet where none does).
  void Finish();

 private:
  void Print(std::uint8_t code);
  void LineFeed();

  std::function<void(const PrintedSheet&)> take_;
  printer_stream::Reader reader_;
  PrintedSheet sheet_;  // the sheet glyphs land on now
  std::size_t sheetIndex_ = 0;
  int line_ = 0;  // line of the whole stream; its sheet is line_ / 66
  int column_ = 0;
  bool doubleWidth_ = false;
  bool emphasised_ = false;
};

// Lays out a stream: CR returns to column 0, LF goes down a line (66 lines make a sheet), FF
// goes to the top of the next sheet; 0E selects double width up to the end of the line or to
// 14, 1B 45 and 1B 46 select and cancel emphasis; other control codes and other ESC commands
// print nothing. A glyph that would pass column 80 goes to the start of the next line first.
// There is always at least one sheet; a stream ends on the last sheet that holds a glyph.
std::vector<PrintedSheet> LayOutSheets(std::string_view stream);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PRINTED_SHEETS_H_
