// Collection files for the tests, written by the collection's own writer (collection_writer.h),
// so that the tests' word and text files are laid out as wordview-data lays out a package's: each
// entry's lines in records of its own from record 1 on, three lines of the collection's width
// to a blank-padded 256-byte record. A case may give an entry a line count other than the
// number of its lines, to see what the program makes of a count that does not match.
#ifndef WORDVIEW_TESTING_TEST_COLLECTION_H_
#define WORDVIEW_TESTING_TEST_COLLECTION_H_

#include <string>
#include <vector>

#include "library/collection_writer.h"
#include "platform/memory/memory_machine.h"

namespace wordview {

struct TestCollectionEntry {
  std::string word;
  std::vector<std::string> lines;  // at least one, at most 24 after wrapping
  int lineCount = -1;              // the count the word file gives; -1: the number of lines
};

// The word file and text file of collection 'D' or 'R' holding the entries, their lines
// wrapped to the collection's width. An entry no file can hold is a fault of the test: it
// throws std::invalid_argument naming it.
CollectionFiles BuildTestCollection(char letter, const std::vector<TestCollectionEntry>& entries);

// Builds the files and puts them into the machine under the collection's file names.
void InstallTestCollection(MemoryFiles& files, char letter,
                           const std::vector<TestCollectionEntry>& entries);

}  // namespace wordview

#endif  // WORDVIEW_TESTING_TEST_COLLECTION_H_
