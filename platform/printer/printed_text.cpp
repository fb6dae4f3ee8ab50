/*
 * Lays a printer stream out one line at a time and writes each line as UTF-8 once it ends. Feed
 * asks the reader what each byte does, then moves the column, strikes a character, or ends the
 * line or the sheet. Blank lines are only counted: a printed line further down the sheet brings
 * them back, and a new sheet drops them. Finish writes what is left and clears all state, the
 * reader's included.
 */
#include "platform/printer/printed_text.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/printer_stream.h"

namespace wordview {

using printer_stream::kSheetColumns;
using printer_stream::kSheetLines;

void PrintedText::EndLine(std::string& out) {
  while (!line_.empty() && line_.back() == ' ') line_.pop_back();
  if (line_.empty()) {
    ++blankLines_;
  } else {
    // Blank lines between printed ones stay; those at the foot of a sheet become its form
    // feed.
    out.append(static_cast<std::size_t>(blankLines_), '\n');
    blankLines_ = 0;
    for (char code : line_) {
      AppendUtf8(out, code == ' ' ? U' ' : codePage_.Character(static_cast<std::uint8_t>(code)));
    }
    out += '\n';
    anything_ = true;
  }
  line_.clear();
  column_ = 0;
  if (++sheetLine_ == kSheetLines) NextSheet(out);
}

void PrintedText::NextSheet(std::string& out) {
  out += printer_stream::kFormFeed;
  sheetLine_ = 0;
  blankLines_ = 0;
}

std::string PrintedText::Feed(std::string_view stream) {
  std::string out;
  for (char byte : stream) {
    switch (reader_.Take(static_cast<std::uint8_t>(byte))) {
      case printer_stream::Action::kReturnHead:
        column_ = 0;
        break;
      case printer_stream::Action::kAdvanceLine:
        EndLine(out);
        break;
      case printer_stream::Action::kEjectSheet:
        if (!line_.empty()) EndLine(out);
        if (sheetLine_ > 0) NextSheet(out);
        break;
      case printer_stream::Action::kPrint:
        Print(byte, out);
        break;
      default:  // double width and emphasis show plain
        break;
    }
  }
  return out;
}

void PrintedText::Print(char byte, std::string& out) {
  // The wrap waits for the 81st character, so 80 characters and a CR LF give one line, not two.
  if (column_ == kSheetColumns) EndLine(out);
  if (static_cast<int>(line_.size()) <= column_) line_.resize(column_ + 1, ' ');
  // Overprinting after a carriage return keeps the character last struck.
  if (byte != ' ' || line_[column_] == ' ') line_[column_] = byte;
  ++column_;
}

std::string PrintedText::Finish() {
  std::string out;
  while (!line_.empty() && line_.back() == ' ') line_.pop_back();
  if (!line_.empty()) EndLine(out);
  // A lone "\r\n" leaves sheetLine_ at 1 but prints nothing, so it gives no form feed.
  if (anything_ && sheetLine_ > 0) NextSheet(out);
  line_.clear();
  column_ = 0;
  sheetLine_ = 0;
  blankLines_ = 0;
  reader_.Reset();
  anything_ = false;
  return out;
}

}  // namespace wordview
