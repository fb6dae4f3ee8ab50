/*
 * Turns a test's plain entries into the word file and text file of one collection and places them
 * in the in-memory machine. The collection letter selects a layout, which supplies both the line
 * width used for wrapping and the names the files are stored under.
 */
#include "testing/test_collection.h"

#include <stdexcept>

#include "library/collection_format.h"
#include "library/text_file_writer.h"
#include "shell/field_writer.h"

namespace wordview {

CollectionFiles BuildTestCollection(char letter, const std::vector<TestCollectionEntry>& entries) {
  const CollectionLayout& layout = LayoutOf(letter);
  std::vector<WrittenEntry> written;
  for (const TestCollectionEntry& entry : entries) {
    EncodedField word = EncodeStringField(entry.word);
    std::vector<std::string> lines;
    bool usable = word.error.empty() && !entry.lines.empty();
    for (const std::string& line : entry.lines) {
      // WrapLine stands left of && so that it runs for every line, even after an earlier one has
      // failed.
      usable = WrapLine(line, layout.lineWidth, lines) && usable;
    }
    if (!usable || lines.size() > kMaxEntryLines) {
      throw std::invalid_argument("test collection refused: the entry " + entry.word);
    }
    const int count = static_cast<int>(lines.size());
    // The count is taken before the move empties lines. Only a negative lineCount falls back to
    // it, so an explicit 0 is written as 0.
    written.push_back(
        {word.text, std::move(lines), entry.lineCount >= 0 ? entry.lineCount : count});
  }
  return WriteCollection(written, layout.lineWidth);
}

void InstallTestCollection(MemoryFiles& files, char letter,
                           const std::vector<TestCollectionEntry>& entries) {
  CollectionFiles built = BuildTestCollection(letter, entries);
  const CollectionLayout& layout = LayoutOf(letter);
  // Files already stored under these names are replaced; a refused entry throws before this point
  // and leaves the machine's files alone.
  files.files[layout.wordFileName] = std::move(built.wordFile);
  files.files[layout.textFileName] = std::move(built.textFile);
}

}  // namespace wordview
