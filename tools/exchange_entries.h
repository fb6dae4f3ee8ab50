// A collection as the exchange formats (TSV, CSV, JSON, the web page) carry it: each entry's
// word and the text lines the program shows for it, in UTF-8, the fixed-width field's padding
// dropped. Taking a collection's files out (export) and putting such a collection back into
// the files (import) both pass through here, so that every format keeps the same rules: the
// package's code page, the collection's line width, and what `build` refuses.
#ifndef WORDVIEW_TOOLS_EXCHANGE_ENTRIES_H_
#define WORDVIEW_TOOLS_EXCHANGE_ENTRIES_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "tools/data_source.h"

namespace wordview::tools {

// Where an importer found a text: its line and column (from 1; the column counts bytes).
// Line 0 is no place (an exported text).
struct ExchangePlace {
  int line = 0;
  int column = 0;
};

// "line N, column C", or "line N" when the column is not known.
std::string PlaceText(const ExchangePlace& place);

struct ExchangeEntry {
  std::string word;  // UTF-8
  std::vector<std::string> lines;
  ExchangePlace wordPlace;
  std::vector<ExchangePlace> linePlaces;  // beside `lines`; empty for an exported entry
};

struct ExchangeCollection {
  char collection = 'D';
  int codePage = kDefaultCodePage;
  std::vector<ExchangeEntry> entries;
  std::string title;  // the collection menu's title in UTF-8, for the web page; may be empty
};

// What an importer read: the collection, or the fault that stopped it ("line N, column C:
// what"). Nothing is imported from a file with a fault.
struct ReadExchange {
  ExchangeCollection collection;
  std::string error;
};

// The most bytes an import reads: more than a collection at the program's limits can take in
// any format. A larger file is refused before it is read, so an import's memory is bounded.
inline constexpr std::size_t kMaxImportBytes = std::size_t{64} << 20;

// What an importer holds of a file at most: the entries a word list takes and the lines an
// entry holds, and one more of each, to be refused by its place. Reading stops there, so that
// an import's memory stays bounded by its input's size.
std::string TooManyEntries();
std::string TooManyLines();

// A dumped collection's entries in UTF-8 through `page`.
ExchangeCollection ToExchange(const DataSource& source, const CodePage& page);

// The source an imported collection builds, its texts in the bytes of `page`, each entry's
// source line the line of its word, or every refusal, each naming its place: a word that is
// empty or that no word file field can carry, a character the code page lacks, a line wider
// than the collection's lines, an entry without lines or with more than an entry holds.
// Lines lose their trailing blanks, as the fixed-width field's padding.
ParsedSource FromExchange(const ExchangeCollection& collection, const CodePage& page);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_EXCHANGE_ENTRIES_H_
