// The readable source form of the package's data files, as kept in the repository and as
// written by `wordview-data dump`: a header line naming what the source builds, then its
// entries, messages or settings. Texts are UTF-8 in the source and bytes of the package's code
// page (437 unless another is chosen) here.
//
//   collection D | collection R      entries: "= WORD", then "| text" lines ("|" alone: empty)
//   messages                         "N: text" for messages 1..N, "heading N: INDENT text"
//   settings                         "N: text" for the fields 1..11 of INIT.DAT
//
// Lines beginning with "#" and blank lines are ignored everywhere but in text lines. A value
// (a word, a message, a setting, a heading) is taken with its outer blanks removed; written
// between double quotes, it is the text inside them, blanks included.
#ifndef WORDVIEW_TOOLS_DATA_SOURCE_H_
#define WORDVIEW_TOOLS_DATA_SOURCE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "shell/settings_file.h"

namespace wordview::tools {

enum class SourceKind { kCollection, kMessages, kSettings };

// One entry of a collection: its word and its text lines, as the source gives them (lines are
// wrapped to the collection's width only when the files are built).
struct SourceEntry {
  std::string word;
  std::vector<std::string> lines;
  int sourceLine = 0;  // line of the "=" line in the source; 0 for a dumped entry
};

// One of the two headings of the collection R notes.
struct SourceHeading {
  int16_t indent = 0;
  std::string text;
};

// Everything one source holds.
struct DataSource {
  SourceKind kind = SourceKind::kCollection;
  char collection = 'D';                  // collections: 'D' or 'R'
  std::vector<SourceEntry> entries;       // collections
  std::vector<std::string> fields;        // messages 1..N, or settings 1..11
  std::array<SourceHeading, 2> headings;  // messages
  // The source lines of the fields and of the headings; 0 where a dump made the source.
  std::vector<int> fieldLines;
  std::array<int, 2> headingLines{};
};

// A parsed source and every fault found in it, each as "line N: what is wrong".
struct ParsedSource {
  DataSource source;
  std::vector<std::string> errors;
};

// Parses a source text, storing its texts in the bytes of `page`.
ParsedSource ParseSource(std::string_view utf8, const CodePage& page = CodePage437());

// Writes a source in its canonical form, which ParseSource reads back to the same DataSource,
// its texts read as bytes of `page`.
std::string FormatSource(const DataSource& source, const CodePage& page = CodePage437());

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_DATA_SOURCE_H_
