// Writes values as fields that the program's sequential field reader reads back unchanged: the
// inverse of its rules. A value that needs them (a comma, a line end, leading or trailing
// blanks) is put between double quotes; a value that no field can carry is refused.
#ifndef WORDVIEW_SHELL_FIELD_WRITER_H_
#define WORDVIEW_SHELL_FIELD_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace wordview {

// The field text of a string value, or the reason why the value cannot be written.
struct EncodedField {
  std::string text;
  std::string error;  // empty when the value can be written
};

// The longest value a written field can hold. The reader ends a field at once after its 255th
// byte, so a value of 255 bytes would leave its separator (or closing quote) to start the next
// field.
inline constexpr std::size_t kMaxFieldLength = 254;

// Encodes a string value (code page 437 bytes) as one field, without the separator after it.
// Refused: values longer than kMaxFieldLength bytes, values with a byte 0 or 26, and values that
// need quotes but hold a double quote or begin with one.
EncodedField EncodeStringField(const std::string& value);

// Encodes a 16-bit number as a decimal field.
std::string EncodeNumberField(int16_t value);

// The bytes of a file of fields, or every reason it could not be written.
struct WrittenFile {
  std::string bytes;
  std::vector<std::string> errors;
};

// Appends `value` as a field on a line of its own (CR LF), or records why it cannot be
// written, after `label` ("message 3: ...").
void AppendFieldLine(const std::string& value, const std::string& label, WrittenFile& file);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_FIELD_WRITER_H_
