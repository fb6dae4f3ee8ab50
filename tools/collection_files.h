// The two files of a collection: building the word file and the text file from a source, and
// reading them back into a source (the dump). Each entry's lines fill consecutive records of
// the text file, three lines of the collection's width to a 256-byte record, blank padded.
#ifndef WORDVIEW_TOOLS_COLLECTION_FILES_H_
#define WORDVIEW_TOOLS_COLLECTION_FILES_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "library/collection_format.h"
#include "tools/data_source.h"

namespace wordview::tools {

// The bytes of a collection's word file and text file.
struct CollectionFiles {
  std::string wordFile;
  std::string textFile;
};

// Built files, or every reason the source could not be built.
struct BuiltCollection {
  CollectionFiles files;
  std::vector<std::string> errors;
};

// Splits a text line into lines of at most `width` characters, breaking at blanks. Returns
// false when a run of characters without a blank is longer than the width.
bool WrapLine(const std::string& line, int width, std::vector<std::string>& lines);

// One entry of a word file as the builder writes it: the word (as EncodeStringField gives it),
// the line count and the eight record numbers, separated by commas, ending CR LF.
std::string WordFileLine(const std::string& encodedWord, int lineCount,
                         const std::array<int16_t, kMaxTextRefs>& refs);

// Builds the two files of the collection a source describes, wrapping long lines. Refuses
// entries without lines or with more than 24 after wrapping, words no field can carry, and
// more entries than the program's word list takes.
BuiltCollection BuildCollection(const DataSource& source);

// A dumped collection, or why the files could not be read back.
struct DumpedCollection {
  DataSource source;
  std::vector<std::string> errors;
};

// Reads the two files back into a source: every entry with the lines the program shows for it
// (the text lines in slot order, at most the line count, blanks for bytes the file lacks),
// trailing blanks removed.
DumpedCollection DumpCollection(char letter, const std::string& wordFile,
                                const std::string& textFile);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_COLLECTION_FILES_H_
