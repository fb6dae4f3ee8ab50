#include "tools/entry_table.h"

#include "platform/file_names.h"
#include "tools/collection_files.h"

namespace wordview::tools {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits a text field into its lines, each with the place it begins at. A CR before a line
// feed is part of the line end (a spreadsheet may write CR LF inside a field).
void SplitLines(const TableField& field, ExchangeEntry& entry) {
  std::string_view rest = field.text;
  // A quoted field's text begins one column after its quote.
  ExchangePlace place{field.line, field.column + (field.quoted ? 1 : 0)};
  for (;;) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    entry.lines.emplace_back(line);
    entry.linePlaces.push_back(place);
    // One line past what an entry holds is enough to refuse it.
    if (end == std::string_view::npos || entry.lines.size() > kMaxEntryLines) return;
    rest.remove_prefix(end + 1);
    place = {place.line + 1, 1};
  }
}

}  // namespace

std::string FormatEntryTable(const ExchangeCollection& collection, const TableForm& form) {
  std::string out = TableRecord({"word", "text"}, form);
  std::string text;
  for (const ExchangeEntry& entry : collection.entries) {
    text.clear();
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      if (i > 0) text += '\n';
      text += entry.lines[i];
    }
    out += TableRecord({entry.word, text}, form);
  }
  return out;
}

ReadExchange ParseEntryTable(std::string_view input, const TableForm& form, char letter) {
  ReadExchange read;
  read.collection.collection = letter;
  if (input.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    input.remove_prefix(kByteOrderMark.size());
  }
  // The header and the entries a word list takes; a record after them is refused.
  ParsedTable table = ParseTable(input, form, kWordListLimit + 1);
  if (!table.error.empty()) {
    read.error = table.error;
    return read;
  }
  if (table.moreFromLine > 0) {
    read.error = PlaceText({table.moreFromLine, 0}) + ": " + TooManyEntries();
    return read;
  }
  std::string names = form.separator == '\t' ? "word<TAB>text" : "word,text";
  if (table.records.empty() || table.records[0].size() != 2 ||
      !SameIgnoringAsciiCase(table.records[0][0].text, "word") ||
      !SameIgnoringAsciiCase(table.records[0][1].text, "text")) {
    read.error = "line 1: the first record must be the header " + names;
    return read;
  }
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    const std::vector<TableField>& record = table.records[i];
    if (record.size() != 2) {
      read.error = PlaceText({record[0].line, 0}) + ": a record holds two fields (" + names +
                   "), this one " + std::to_string(record.size());
      return read;
    }
    ExchangeEntry& entry = read.collection.entries.emplace_back();
    entry.word = record[0].text;
    entry.wordPlace = {record[0].line, record[0].column};
    SplitLines(record[1], entry);
  }
  return read;
}

}  // namespace wordview::tools
