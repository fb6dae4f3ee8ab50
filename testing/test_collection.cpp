#include "testing/test_collection.h"

#include <stdexcept>

#include "library/word_file.h"
#include "tools/field_writer.h"

namespace wordview {

tools::CollectionFiles BuildTestCollection(char letter,
                                           const std::vector<TestCollectionEntry>& entries) {
  tools::DataSource source;
  source.kind = tools::SourceKind::kCollection;
  source.collection = letter;
  bool countsGiven = false;
  for (const TestCollectionEntry& entry : entries) {
    source.entries.push_back({entry.word, entry.lines, 0});
    countsGiven = countsGiven || entry.lineCount >= 0;
  }
  tools::BuiltCollection built = tools::BuildCollection(source);
  if (!built.errors.empty()) {
    std::string reasons;
    for (const std::string& error : built.errors) reasons += error + "; ";
    throw std::invalid_argument("test collection refused: " + reasons);
  }
  if (!countsGiven) return built.files;

  // The same entries with the counts the cases give.
  WordFileContents contents = ParseWordFile(built.files.wordFile);
  std::string wordFile;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const WordFileEntry& read = contents.entries.at(i);
    int count = entries[i].lineCount >= 0 ? entries[i].lineCount : read.lineCount;
    wordFile += tools::WordFileLine(tools::EncodeStringField(read.word).text, count, read.textRefs);
  }
  built.files.wordFile = wordFile;
  return built.files;
}

void InstallTestCollection(MemoryFiles& files, char letter,
                           const std::vector<TestCollectionEntry>& entries) {
  tools::CollectionFiles built = BuildTestCollection(letter, entries);
  const CollectionLayout& layout = LayoutOf(letter);
  files.files[layout.wordFileName] = std::move(built.wordFile);
  files.files[layout.textFileName] = std::move(built.textFile);
}

}  // namespace wordview
