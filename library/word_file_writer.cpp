/*
 * Builds one word file line by joining the already encoded word, the line count and the references
 * with commas.
 */
#include "library/word_file_writer.h"

namespace wordview {

std::string WordFileLine(const std::string& encodedWord, int lineCount,
                         const std::array<int16_t, kMaxTextRefs>& refs) {
  std::string line = encodedWord + "," + std::to_string(lineCount);
  for (int16_t ref : refs) line += "," + std::to_string(ref);
  return line + "\r\n";
}

}  // namespace wordview
