// The writer of a collection's two files together, as wordview-data lays out a package: each
// entry's lines in records of its own, consecutive from record 1 on, three lines of the
// collection's width to a blank-padded 256-byte record, and its word file line naming them.
// The program itself writes no collection; the tools and the tests do.
#ifndef WORDVIEW_LIBRARY_COLLECTION_WRITER_H_
#define WORDVIEW_LIBRARY_COLLECTION_WRITER_H_

#include <string>
#include <vector>

namespace wordview {

// One entry to write: its word as EncodeStringField gives it, its lines (each within the
// width), and the line count its word file line gives.
struct WrittenEntry {
  std::string encodedWord;
  std::vector<std::string> lines;
  int lineCount = 0;
};

// The bytes of a collection's word file and text file.
struct CollectionFiles {
  std::string wordFile;
  std::string textFile;
};

// REQUIRES: every entry has at most kMaxEntryLines lines, and all of them take no more than
// kMaxRecordNumber records.
CollectionFiles WriteCollection(const std::vector<WrittenEntry>& entries, int width);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_COLLECTION_WRITER_H_
