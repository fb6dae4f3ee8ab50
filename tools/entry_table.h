// A collection as a table for spreadsheets, in CSV or TSV: a header row "word", "text", then
// one record an entry, its text lines joined by line feeds inside the one text field.
#ifndef WORDVIEW_TOOLS_ENTRY_TABLE_H_
#define WORDVIEW_TOOLS_ENTRY_TABLE_H_

#include <string>
#include <string_view>

#include "tools/delimited_table.h"
#include "tools/exchange_entries.h"

namespace wordview::tools {

std::string FormatEntryTable(const ExchangeCollection& collection, const TableForm& form);

// Reads a table into collection `letter` (a table does not say which collection it holds).
// A UTF-8 byte order mark before the header is skipped; the header's two names are taken
// without regard to letter case.
ReadExchange ParseEntryTable(std::string_view input, const TableForm& form, char letter);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_ENTRY_TABLE_H_
