#include "shell/field_writer.h"

namespace wordview {

namespace {

bool IsLeadingBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n';
}

// True when the reader would not give the value back from its unquoted form: an unquoted field
// ends at a comma or byte 13, drops bytes 10, and loses leading blanks, tabs and line feeds
// and trailing blanks.
bool NeedsQuotes(const std::string& value) {
  if (value.empty()) return false;
  if (IsLeadingBlank(value.front()) || value.back() == ' ') return true;
  return value.find_first_of(",\r\n") != std::string::npos;
}

}  // namespace

EncodedField EncodeStringField(const std::string& value) {
  EncodedField field;
  if (value.size() > kMaxFieldLength) {
    field.error = "longer than " + std::to_string(kMaxFieldLength) + " characters";
    return field;
  }
  if (value.find('\0') != std::string::npos) {
    field.error = "holds a byte 0, which the reader drops";
    return field;
  }
  if (value.find('\x1a') != std::string::npos) {
    field.error = "holds a byte 26, which ends the data";
    return field;
  }
  bool quoted = NeedsQuotes(value);
  if (!quoted && !value.empty() && value.front() == '"') {
    field.error = "begins with a double quote, which would open a quoted field";
    return field;
  }
  if (quoted && value.find('"') != std::string::npos) {
    field.error = "needs double quotes (for a comma, a line end or blanks at an end) but holds one";
    return field;
  }
  field.text = quoted ? "\"" + value + "\"" : value;
  return field;
}

std::string EncodeNumberField(int16_t value) {
  return std::to_string(value);
}

void AppendFieldLine(const std::string& value, const std::string& label, WrittenFile& file) {
  EncodedField field = EncodeStringField(value);
  if (!field.error.empty()) {
    file.errors.push_back(label + ": " + field.error);
    return;
  }
  file.bytes += field.text + "\r\n";
}

}  // namespace wordview
