/*
 * Builds one sentence with the needed and actual size and one naming the key that ends the
 * program, joins them if they fit in one line or wraps each separately, then trims to the rows
 * available.
 */
#include "platform/terminal/size_notice.h"

#include <algorithm>

#include "platform/screen_model.h"

namespace wordview {

namespace {

// The words of `text` in lines of at most `width` characters.
void AppendWrapped(const std::string& text, std::size_t width, std::vector<std::string>& lines) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.size(), start + width);
    if (end < text.size()) {
      // The search includes the character just past the line, so a line may fill the whole width:
      // at 20, the blank at index 20 ends "Make the terminal at". With no blank after `start`, the
      // word is cut at the width.
      std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  // A terminal of 24 rows shows a view of the 25-row screen.
  const std::string size = "Make the terminal at least " + std::to_string(kScreenColumns) + " x " +
                           std::to_string(kScreenRows - 1) + "; it is " + std::to_string(columns) +
                           " x " + std::to_string(rows) + ".";
  const std::string end = "Ctrl+C ends wordview.";
  const auto width = static_cast<std::size_t>(columns);
  std::vector<std::string> lines;
  if (size.size() + 1 + end.size() <= width) {
    lines.push_back(size + " " + end);
  } else {
    AppendWrapped(size, width, lines);
    AppendWrapped(end, width, lines);
  }
  // Cutting from the end loses the Ctrl+C sentence before the size.
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace wordview
