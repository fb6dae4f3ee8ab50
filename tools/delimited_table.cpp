/*
 * Converts delimited text to records of fields and fields back to delimited text, with the
 * TableForm choosing the separator and the record end. Reading is one forward pass: Read gathers
 * records, ReadField takes a field's text and stops on the byte that ends it, and Read steps over
 * that byte. The position moves only through Advance, which keeps line and column in step with it.
 * The first fault ends the pass, and records completed before it stay in the result.
 */
#include "tools/delimited_table.h"

namespace wordview::tools {

namespace {

std::string Place(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Walks the input byte by byte, keeping the line and column of the next byte.
class TableReader {
 public:
  TableReader(std::string_view input, const TableForm& form) : input_(input), form_(form) {}

  ParsedTable Read(std::size_t maxRecords) {
    ParsedTable table;
    while (at_ < input_.size()) {
      // Checked only while input remains, so a table of exactly maxRecords records leaves
      // moreFromLine at 0.
      if (table.records.size() == maxRecords) {
        table.moreFromLine = line_;
        return table;
      }
      std::vector<TableField> record;
      bool recordEnded = false;
      while (!recordEnded) {
        TableField field{"", line_, column_};
        if (!ReadField(field, table.error)) return table;
        record.push_back(std::move(field));
        // Input may end right after a field. For "a," the separator was passed first, so a second,
        // empty field is read before this ends the record.
        if (at_ >= input_.size()) break;
        if (input_[at_] == form_.separator) {
          Advance();
          continue;
        }
        SkipLineEnd();
        recordEnded = true;
      }
      table.records.push_back(std::move(record));
    }
    return table;
  }

 private:
  bool AtLineEnd() const {
    // Reads input_[at_] unguarded: callers check that input remains first.
    return input_[at_] == '\n' ||
           (input_[at_] == '\r' && at_ + 1 < input_.size() && input_[at_ + 1] == '\n');
  }

  void Advance() {
    if (input_[at_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++at_;
  }

  void SkipLineEnd() {
    if (input_[at_] == '\r') Advance();
    Advance();
  }

  // Reads one field up to (not past) the separator or line end that follows it.
  bool ReadField(TableField& field, std::string& error) {
    if (at_ < input_.size() && input_[at_] == '"') return ReadQuotedField(field, error);
    while (at_ < input_.size() && input_[at_] != form_.separator && !AtLineEnd()) {
      if (input_[at_] == '"') {
        error = Place(line_, column_) +
                ": a double quote inside a field that does not begin with one (quote the "
                "field and double the quote)";
        return false;
      }
      field.text += input_[at_];
      Advance();
    }
    return true;
  }

  bool ReadQuotedField(TableField& field, std::string& error) {
    field.quoted = true;
    Advance();
    for (;;) {
      if (at_ >= input_.size()) {
        error =
            Place(field.line, field.column) + ": the quoted field begun here has no closing quote";
        return false;
      }
      char byte = input_[at_];
      Advance();
      if (byte != '"') {
        field.text += byte;
        continue;
      }
      // The closing quote is already passed, so a second one here is a doubled quote. Four quotes
      // in a row give a text of one: open, double, close.
      if (at_ < input_.size() && input_[at_] == '"') {
        field.text += '"';
        Advance();
        continue;
      }
      if (at_ < input_.size() && input_[at_] != form_.separator && !AtLineEnd()) {
        error = Place(line_, column_) +
                ": after a closing quote comes the next field or the end of the record";
        return false;
      }
      return true;
    }
  }

  std::string_view input_;
  const TableForm& form_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

std::string TableFieldText(std::string_view text, const TableForm& form) {
  // CR is in the set because a bare field ending in CR, last in a TSV record, would join the LF
  // after it and lose the CR when read back.
  if (text.find_first_of(std::string{form.separator, '"', '\r', '\n'}) == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (char byte : text) {
    quoted += byte;
    if (byte == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string TableRecord(const std::vector<std::string_view>& fields, const TableForm& form) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += form.separator;
    record += TableFieldText(fields[i], form);
  }
  return record + form.recordEnd;
}

ParsedTable ParseTable(std::string_view input, const TableForm& form, std::size_t maxRecords) {
  return TableReader(input, form).Read(maxRecords);
}

}  // namespace wordview::tools
