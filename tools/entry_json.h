// A collection as JSON, for scripts:
//
//   {
//     "collection": "D",
//     "codePage": 437,
//     "entries": [
//       {"word": "ABACUS", "lines": ["A frame with beads", "for counting."]}
//     ]
//   }
//
// The reader takes the three members in any order and refuses anything else, each refusal
// with the line and column of the value it is about.
#ifndef WORDVIEW_TOOLS_ENTRY_JSON_H_
#define WORDVIEW_TOOLS_ENTRY_JSON_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tools/exchange_entries.h"

namespace wordview::tools {

std::string FormatEntryJson(const ExchangeCollection& collection);

// One match of `find --json`: {"word": W, "line": N, "text": T} (line 0 is the word itself),
// or {"word": W} alone when the text is not given.
std::string FormatMatchJson(const std::string& word, std::size_t line,
                            const std::optional<std::string>& text);

// Reads a collection of a package read in code page `codePage`. Refused besides a JSON syntax
// error (malformed UTF-8 included): a member of the wrong type, an unknown member, a collection
// other than "D" and "R", a "codePage" other than `codePage` (the texts would be stored in
// another code page's bytes than the package's), a missing "collection" or "entries", an entry
// without "word" or "lines".
// The file's own "collection" must be `letter`.
ReadExchange ParseEntryJson(std::string_view input, char letter, int codePage);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_ENTRY_JSON_H_
