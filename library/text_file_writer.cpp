/*
 * Cuts text at blanks into lines and packs lines into fixed-length records. WrapLine appends to
 * the caller's vector, so lines cut before a failure stay there.
 */
#include "library/text_file_writer.h"

#include "library/collection_format.h"

namespace wordview {

bool WrapLine(const std::string& line, int width, std::vector<std::string>& lines) {
  auto limit = static_cast<std::size_t>(width);
  std::string rest = line;
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  while (rest.size() > limit) {
    // Break at the last blank that leaves at most `width` characters before it.
    std::size_t blank = rest.rfind(' ', limit);
    std::size_t lineEnd = blank;
    while (lineEnd != std::string::npos && lineEnd > 0 && rest[lineEnd - 1] == ' ') --lineEnd;
    // Only blanks before the break would give an empty line, so that fails too.
    if (blank == std::string::npos || lineEnd == 0) return false;
    lines.push_back(rest.substr(0, lineEnd));
    // Always finds a character, since trailing blanks are gone.
    std::size_t next = rest.find_first_not_of(' ', blank);
    rest = rest.substr(next);
  }
  lines.push_back(rest);
  return true;
}

std::string TextRecordBytes(std::span<const std::string> lines, int width) {
  std::string bytes(kTextRecordLength, ' ');
  const auto size = static_cast<std::size_t>(width);
  for (std::size_t j = 0; j < lines.size() && j < kLinesPerTextRecord; ++j) {
    // Line j starts at j * width; equal counts keep the record's length while three widths fit.
    bytes.replace(j * size, std::min(lines[j].size(), size), lines[j], 0, size);
  }
  return bytes;
}

}  // namespace wordview
