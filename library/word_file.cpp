#include "library/word_file.h"

#include <algorithm>
#include <utility>

namespace wordview {

WordFileContents ParseWordFile(std::string_view bytes) {
  WordFileContents contents;
  // An entry usually stands on a line of its own: room for as many as there are lines.
  auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  contents.entries.reserve(std::min<std::size_t>(lines + 1, kWordListLimit));
  SequentialFieldReader reader{std::string(bytes)};
  while (!reader.AtEnd()) {
    WordFileEntry entry;
    entry.place = reader.position();
    if (contents.entries.size() == kWordListLimit) {
      contents.stop = FileStop{kErrorOverflow, 0, entry.place};
      contents.stoppedEntry = std::move(entry);
      break;
    }
    int field = 1;
    try {
      entry.word = reader.ReadString();
      ++field;
      entry.lineCount = reader.ReadNumber();
      for (int16_t& ref : entry.textRefs) {
        ++field;
        ref = reader.ReadNumber();
      }
    } catch (const FieldError& error) {
      contents.stop = FileStop{error.code(), field, entry.place};
      contents.stoppedEntry = std::move(entry);
      break;
    }
    contents.entries.push_back(std::move(entry));
  }
  return contents;
}

}  // namespace wordview
