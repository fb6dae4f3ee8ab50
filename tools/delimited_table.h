// Tables of text fields in the two forms spreadsheets exchange: comma-separated values and
// tab-separated values, both quoted as RFC 4180 quotes them. A field that holds the separator,
// a double quote or a line end is written between double quotes, each double quote inside it
// doubled; every other field is written as it is. A record ends with CR LF in CSV and with LF
// in TSV; either line end is read in both.
#ifndef WORDVIEW_TOOLS_DELIMITED_TABLE_H_
#define WORDVIEW_TOOLS_DELIMITED_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

namespace wordview::tools {

// The two forms: the character between fields and the line end written after a record.
struct TableForm {
  char separator;
  const char* recordEnd;
};
inline constexpr TableForm kCsvForm{',', "\r\n"};
inline constexpr TableForm kTsvForm{'\t', "\n"};

// One field as the reader found it, with the line and column (both from 1, the column in
// bytes) where it begins in the input.
struct TableField {
  std::string text;
  int line = 0;
  int column = 0;
  bool quoted = false;
};

// The records of a table, or the first fault in it, as "line N, column C: what is wrong".
struct ParsedTable {
  std::vector<std::vector<TableField>> records;
  std::string error;     // empty when the whole input was read
  int moreFromLine = 0;  // the line where a record past the most asked for begins; 0: none
};

// A field as `form` writes it: quoted when it must be.
std::string TableFieldText(std::string_view text, const TableForm& form);

// One record: its fields, separated and quoted, and the record end.
std::string TableRecord(const std::vector<std::string_view>& fields, const TableForm& form);

// Reads a whole table. A line end inside a quoted field is part of the field; a line end after
// the last record is optional. Refused: a quoted field without its closing quote, a double
// quote inside a field that is not quoted, anything but a separator or a line end after a
// closing quote. Reading stops before a record past `maxRecords`, so that the records held
// stay bounded whatever the input.
ParsedTable ParseTable(std::string_view input, const TableForm& form,
                       std::size_t maxRecords = static_cast<std::size_t>(-1));

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_DELIMITED_TABLE_H_
