#include "tools/printed_sheets.h"

#include <algorithm>

namespace wordview::tools {

std::vector<PrintedSheet> LayOutSheets(std::string_view stream) {
  std::vector<PrintedSheet> sheets(1);
  std::size_t usedSheets = 1;
  int line = 0;  // line of the whole stream; its sheet is line / 66
  int column = 0;
  bool doubleWidth = false;
  bool emphasised = false;
  auto lineFeed = [&] {
    ++line;
    doubleWidth = false;
  };
  for (std::size_t i = 0; i < stream.size(); ++i) {
    auto code = static_cast<std::uint8_t>(stream[i]);
    switch (code) {
      case printer_stream::kCarriageReturn:
        column = 0;
        continue;
      case printer_stream::kLineFeed:
        lineFeed();
        continue;
      case printer_stream::kFormFeed:
        line = (line / kSheetLines + 1) * kSheetLines;
        column = 0;
        doubleWidth = false;
        continue;
      case printer_stream::kDoubleWidthOn:
        doubleWidth = true;
        continue;
      case printer_stream::kDoubleWidthOff:
        doubleWidth = false;
        continue;
      case printer_stream::kEscape:
        if (i + 1 < stream.size()) {
          char command = stream[++i];
          if (command == printer_stream::kEmphasisOnCommand) emphasised = true;
          if (command == printer_stream::kEmphasisOffCommand) emphasised = false;
        }
        continue;
      default:
        break;
    }
    if (!printer_stream::Prints(code)) continue;
    int width = doubleWidth ? 2 : 1;
    if (column + width > kSheetColumns) {
      column = 0;
      lineFeed();
      // The printer's own line end ends double width just as one from the stream does.
      width = 1;
    }
    if (code != ' ' && code != 0xFF) {
      auto sheet = static_cast<std::size_t>(line / kSheetLines);
      if (sheet >= sheets.size()) sheets.resize(sheet + 1);
      usedSheets = std::max(usedSheets, sheet + 1);
      sheets[sheet].glyphs.push_back({line % kSheetLines, column, code, width == 2, emphasised});
    }
    column += width;
  }
  sheets.resize(usedSheets);
  return sheets;
}

}  // namespace wordview::tools
