#include "library/word_file.h"

#include <utility>

namespace wordview {

WordFileContents ParseWordFile(std::string_view bytes) {
  WordFileContents contents;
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
