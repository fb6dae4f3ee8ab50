#include "library/word_file.h"

#include <algorithm>
#include <utility>

namespace wordview {

std::optional<WordFileStop> ReadWordFileEntries(std::string_view bytes,
                                                const std::function<void(WordFileEntry&)>& take) {
  SequentialFieldReader reader{bytes};
  std::size_t read = 0;
  while (!reader.AtEnd()) {
    WordFileEntry entry;
    entry.place = reader.position();
    if (read == kWordListLimit) {
      return WordFileStop{FileStop{kErrorOverflow, 0, entry.place}, std::move(entry)};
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
      return WordFileStop{FileStop{error.code(), field, entry.place}, std::move(entry)};
    }
    ++read;
    take(entry);
  }
  return std::nullopt;
}

std::size_t LikelyWordFileEntries(std::string_view bytes) {
  // An entry usually stands on a line of its own.
  std::size_t lines = 0;
  for (std::size_t at = bytes.find('\n'); at != std::string_view::npos && lines < kWordListLimit;
       at = bytes.find('\n', at + 1)) {
    ++lines;
  }
  return std::min<std::size_t>(lines + 1, kWordListLimit);
}

WordFileContents ParseWordFile(std::string_view bytes) {
  WordFileContents contents;
  contents.entries.reserve(LikelyWordFileEntries(bytes));
  std::optional<WordFileStop> stop = ReadWordFileEntries(
      bytes, [&](WordFileEntry& entry) { contents.entries.push_back(std::move(entry)); });
  if (stop) {
    contents.stop = stop->stop;
    contents.stoppedEntry = std::move(stop->entry);
  }
  return contents;
}

}  // namespace wordview
