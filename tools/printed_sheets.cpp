/*
 * Turns a printer stream into placed glyphs: the reader names an action for each byte, and the
 * layouter moves a line and column that run over the whole stream, gathering glyphs in one sheet
 * buffer. Moving the position hands on no sheet by itself; that happens when a glyph lands on a
 * later sheet, or in Finish, which has to follow the last Feed.
 */
#include "tools/printed_sheets.h"

namespace wordview::tools {

void SheetLayouter::LineFeed() {
  ++line_;
  doubleWidth_ = false;
}

void SheetLayouter::Print(std::uint8_t code) {
  int width = doubleWidth_ ? 2 : 1;
  // A double-width glyph at column 78 ends exactly at 80 and stays; at column 79 it would need 81
  // and moves down.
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
  using printer_stream::Action;
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    switch (reader_.Take(code)) {
      case Action::kPrint:
        Print(code);
        break;
      case Action::kReturnHead:
        column_ = 0;
        break;
      case Action::kAdvanceLine:
        LineFeed();
        break;
      case Action::kEjectSheet:
        line_ = (line_ / kSheetLines + 1) * kSheetLines;
        column_ = 0;
        doubleWidth_ = false;
        break;
      case Action::kStartDoubleWidth:
        doubleWidth_ = true;
        break;
      case Action::kEndDoubleWidth:
        doubleWidth_ = false;
        break;
      case Action::kStartEmphasis:
        emphasised_ = true;
        break;
      case Action::kEndEmphasis:
        emphasised_ = false;
        break;
      case Action::kNothing:
        break;
    }
  }
}

void SheetLayouter::Finish() {
  reader_.Reset();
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
