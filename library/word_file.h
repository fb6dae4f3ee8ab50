// The format of a collection's word file (PWORDSDC.DAT, PWORDSRf.DAT) and its one parser: an
// entry is ten fields, its word, its line count and the numbers of its eight text records, and
// entries follow one another to the end of the data. The program's loader, the package checker
// and the dump all read a word file through ReadWordFileEntries (or ParseWordFile, which
// collects what it reads) and word its result their own way.
#ifndef WORDVIEW_LIBRARY_WORD_FILE_H_
#define WORDVIEW_LIBRARY_WORD_FILE_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/collection_format.h"
#include "shell/field_reader.h"

namespace wordview {

// The fields of one entry.
inline constexpr int kWordFileEntryFields = 2 + kMaxTextRefs;

struct WordFileEntry {
  std::string word;
  int16_t lineCount = 0;
  std::array<int16_t, kMaxTextRefs> textRefs{};  // slot 1 first
  std::size_t place = 0;                         // the byte offset where the entry begins
};

// The entries read whole, entry 1 first, and why reading stopped before the end of the data.
struct WordFileContents {
  std::vector<WordFileEntry> entries;
  // The stop, with its field counted within the entry after the last one read: code
  // kErrorInputPastEnd or kErrorOverflow at a field, or kErrorOverflow at field 0 when the file
  // holds more than kWordListLimit entries. Its place is where that entry begins.
  std::optional<FileStop> stop;
  // The fields of that entry read before the stop (its word once field 1 was read).
  WordFileEntry stoppedEntry;
};

// Why reading a word file stopped before the end of its data, with the fields of the entry
// read before the stop: see WordFileContents.
struct WordFileStop {
  FileStop stop;
  WordFileEntry entry;
};

// Reads the entries of a word file where its bytes lie, handing each to `take` as soon as it is
// read, entry 1 first (`take` may move from it). Returns the stop, or nothing when every
// entry up to the end of the data was read.
std::optional<WordFileStop> ReadWordFileEntries(std::string_view bytes,
                                                const std::function<void(WordFileEntry&)>& take);

// How many entries a word file likely holds: one a line, no more than the list takes.
std::size_t LikelyWordFileEntries(std::string_view bytes);

// The entries of a word file collected in a list.
WordFileContents ParseWordFile(std::string_view bytes);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_WORD_FILE_H_
