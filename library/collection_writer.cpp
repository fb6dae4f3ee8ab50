/*
 * Lays out both files in one pass over the entries: the record numbers handed out while the text
 * file grows are the ones the entry's word file line then names.
 */
#include "library/collection_writer.h"

#include <array>
#include <span>

#include "library/collection_format.h"
#include "library/text_file_writer.h"
#include "library/word_file_writer.h"

namespace wordview {

CollectionFiles WriteCollection(const std::vector<WrittenEntry>& entries, int width) {
  CollectionFiles files;
  int nextRecord = 1;
  for (const WrittenEntry& entry : entries) {
    const std::span<const std::string> lines(entry.lines);
    std::array<int16_t, kMaxTextRefs> refs{};
    // Seven lines fill slots 0 to 2 with 3, 3 and 1 lines; the slots left over stay 0.
    for (std::size_t first = 0, slot = 0; first < lines.size();
         first += kLinesPerTextRecord, ++slot) {
      refs[slot] = static_cast<int16_t>(nextRecord++);
      files.textFile += TextRecordBytes(
          lines.subspan(first, std::min<std::size_t>(kLinesPerTextRecord, lines.size() - first)),
          width);
    }
    files.wordFile += WordFileLine(entry.encodedWord, entry.lineCount, refs);
  }
  return files;
}

}  // namespace wordview
