// A collection as one web page that opens anywhere: no file or script from elsewhere. Under
// the title of the collection's menu (or "Collection D" when there is none), an index
// of the words, then each entry under an anchor of its own ("entry-N" for entry N), its word in
// the colours of the program's word line and its text lines in a monospaced block, the page in
// the screen colours of the collection's scheme on a colour display. A search box filters the
// entries (and the index) as one types, without regard to letter case or accents; it is the
// only thing the page's few lines of script do, and with scripts off the page reads whole and
// the box stays hidden.
#ifndef WORDVIEW_TOOLS_GLOSSARY_PAGE_H_
#define WORDVIEW_TOOLS_GLOSSARY_PAGE_H_

#include <string>

#include "tools/exchange_entries.h"

namespace wordview::tools {

std::string FormatGlossaryPage(const ExchangeCollection& collection);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_GLOSSARY_PAGE_H_
