#include "tools/printed_sheets.h"

namespace wordview::tools {

void SheetLayouter::LineFeed() {
  ++line_;
  doubleWidth_ = false;
}

void SheetLayouter::Print(std::uint8_t code) {
  int width = doubleWidth_ ? 2 : 1;
  if (column_ + width > kSheetColumns) {
    column_ = 0;
    LineFeed();
    // The printer's own line end ends double width just as one from the stream does.
    width = 1;
  }
  if (code != ' ' && code != 0xFF) {
    auto sheet = static_cast<std::size_t>(line_ / kSheetLines);
    // A glyph on a later sheet: the one before is done, and so are the empty ones between.
    while (sheetIndex_ < sheet) {
      take_(sheet_);
      sheet_.glyphs.clear();
      ++sheetIndex_;
    }
    sheet_.glyphs.push_back({line_ % kSheetLines, column_, code, width == 2, emphasised_});
  }
  column_ += width;
}

void SheetLayouter::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    if (afterEscape_) {
      afterEscape_ = false;
      if (byte == printer_stream::kEmphasisOnCommand) emphasised_ = true;
      if (byte == printer_stream::kEmphasisOffCommand) emphasised_ = false;
      continue;
    }
    switch (code) {
      case printer_stream::kCarriageReturn:
        column_ = 0;
        continue;
      case printer_stream::kLineFeed:
        LineFeed();
        continue;
      case printer_stream::kFormFeed:
        line_ = (line_ / kSheetLines + 1) * kSheetLines;
        column_ = 0;
        doubleWidth_ = false;
        continue;
      case printer_stream::kDoubleWidthOn:
        doubleWidth_ = true;
        continue;
      case printer_stream::kDoubleWidthOff:
        doubleWidth_ = false;
        continue;
      case printer_stream::kEscape:
        afterEscape_ = true;
        continue;
      default:
        break;
    }
    if (printer_stream::Prints(code)) Print(code);
  }
}

void SheetLayouter::Finish() {
  // An ESC at the very end has no command to take.
  afterEscape_ = false;
  take_(sheet_);
  sheet_.glyphs.clear();
}

std::vector<PrintedSheet> LayOutSheets(std::string_view stream) {
  std::vector<PrintedSheet> sheets;
  SheetLayouter layouter([&](const PrintedSheet& sheet) { sheets.push_back(sheet); });
  layouter.Feed(stream);
  layouter.Finish();
  return sheets;
}

}  // namespace wordview::tools
