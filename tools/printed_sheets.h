// What a printer stream puts on paper: the glyphs of each sheet at their line and column,
// with their width and weight, as an Epson-style printer with 80 columns and 66-line sheets
// lays them out. wordview-print draws these sheets as a PDF.
#ifndef WORDVIEW_TOOLS_PRINTED_SHEETS_H_
#define WORDVIEW_TOOLS_PRINTED_SHEETS_H_

#include <cstdint>
#include <string_view>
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

// Lays out a stream: CR returns to column 0, LF goes down a line (66 lines make a sheet), FF
// goes to the top of the next sheet; 0E selects double width up to the end of the line or to
// 14, 1B 45 and 1B 46 select and cancel emphasis; other control codes and other ESC commands
// print nothing. A glyph that would pass column 80 goes to the start of the next line first.
// There is always at least one sheet; a stream ends on the last sheet that holds a glyph.
std::vector<PrintedSheet> LayOutSheets(std::string_view stream);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PRINTED_SHEETS_H_
