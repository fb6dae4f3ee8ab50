// The two files of a collection: building the word file and the text file from a source, and
// reading them back into a source (the dump). Each entry's lines fill consecutive records of
// the text file, three lines of the collection's width to a 256-byte record, blank padded.
#ifndef WORDVIEW_TOOLS_COLLECTION_FILES_H_
#define WORDVIEW_TOOLS_COLLECTION_FILES_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/collection_format.h"
#include "library/collection_writer.h"
#include "tools/data_source.h"

namespace wordview::tools {

// Built files, or every reason the source could not be built.
struct BuiltCollection {
  CollectionFiles files;
  std::vector<std::string> errors;
};

// Builds the two files of the collection a source describes, wrapping long lines. Refuses
// entries without lines or with more than 24 after wrapping, words no field can carry, and
// more entries than the program's word list takes.
BuiltCollection BuildCollection(const DataSource& source);

// A dumped collection, or why the files could not be read back.
struct DumpedCollection {
  DataSource source;
  std::vector<std::string> errors;
};

// Where a line an entry shows stands in the text file: its record (1 first) and its line in
// that record (0 first).
struct LinePlace {
  int record = 0;
  int line = 0;
};

// Follows the entries of a word file as the program shows them: for each entry, in order,
// `visit` gets its word and the places of the lines it shows. Returns what stops the reading
// or the showing, in the words of DumpCollection's errors.
std::vector<std::string> VisitShownLines(
    std::string_view wordFile,
    const std::function<void(const std::string& word, const std::vector<LinePlace>& lines)>& visit);

// Follows the entries of a collection's two files as the program shows them: for each entry
// of the word file, in order, `visit` gets its word and the fields of the lines it shows, each
// a view of the text file's bytes, cut short where the file ends (the program shows what the
// file lacks, and its zero bytes, as blanks). Returns what stops the reading or the showing,
// in the words of DumpCollection's errors.
std::vector<std::string> VisitShownEntries(
    char letter, std::string_view wordFile, std::string_view textFile,
    const std::function<void(const std::string& word, const std::vector<std::string_view>& lines)>&
        visit);

// Reads the two files back into a source: every entry with the lines the program shows for it
// (the text lines in slot order, at most the line count, blanks for bytes the file lacks),
// trailing blanks removed.
DumpedCollection DumpCollection(char letter, const std::string& wordFile,
                                const std::string& textFile);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_COLLECTION_FILES_H_
