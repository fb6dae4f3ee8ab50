#include "tools/message_files.h"

#include "shell/field_reader.h"
#include "tools/field_writer.h"

namespace wordview::tools {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Appends one field as a line of its own, or records why it cannot be written.
void AppendFieldLine(const std::string& value, const std::string& label, BuiltFile& built) {
  EncodedField field = EncodeStringField(value);
  if (!field.error.empty()) {
    built.errors.push_back(label + ": " + field.error);
    return;
  }
  built.bytes += field.text + kLineEnd;
}

std::string FieldErrorText(const FieldError& error) {
  return std::string(ErrorMeaning(error.code()));
}

}  // namespace

BuiltFile BuildMessageFile(const DataSource& source) {
  BuiltFile built;
  if (source.fields.size() > kMessageSlots) {
    built.errors.push_back(std::to_string(source.fields.size()) + " messages: the table holds " +
                           std::to_string(kMessageSlots));
  }
  for (std::size_t i = 0; i < source.fields.size(); ++i) {
    std::string label = "message " + std::to_string(i + 1);
    if (source.fields[i] == kSentinel) {
      built.errors.push_back(label + ": the text X999 would end the messages here");
      continue;
    }
    AppendFieldLine(source.fields[i], label, built);
  }
  built.bytes += std::string(kSentinel) + kLineEnd;
  for (std::size_t i = 0; i < source.headings.size(); ++i) {
    built.bytes += EncodeNumberField(source.headings[i].indent) + ",";
    AppendFieldLine(source.headings[i].text, "heading " + std::to_string(i + 1), built);
  }
  if (!built.errors.empty()) built.bytes.clear();
  return built;
}

BuiltFile BuildSettingsFile(const DataSource& source) {
  BuiltFile built;
  for (std::size_t i = 0; i < source.fields.size(); ++i) {
    AppendFieldLine(source.fields[i], "field " + std::to_string(i + 1), built);
  }
  if (source.fields.size() != kSettingsFieldCount) {
    built.errors.push_back("INIT.DAT needs " + std::to_string(kSettingsFieldCount) +
                           " fields, not " + std::to_string(source.fields.size()));
  }
  if (!built.errors.empty()) built.bytes.clear();
  return built;
}

DumpedSource DumpMessageFile(const std::string& bytes) {
  DumpedSource dumped;
  dumped.source.kind = SourceKind::kMessages;
  SequentialFieldReader reader(bytes);
  try {
    for (int read = 0; read < kSentinelSearchLimit; ++read) {
      std::string field = reader.ReadString();
      if (field == kSentinel) {
        for (SourceHeading& heading : dumped.source.headings) {
          heading.indent = reader.ReadNumber();
          heading.text = reader.ReadString();
        }
        return dumped;
      }
      dumped.source.fields.push_back(std::move(field));
    }
    dumped.errors.push_back("no X999 in the first " + std::to_string(kSentinelSearchLimit) +
                            " fields");
  } catch (const FieldError& error) {
    dumped.errors.push_back(FieldErrorText(error));
  }
  return dumped;
}

DumpedSource DumpSettingsFile(const std::string& bytes) {
  DumpedSource dumped;
  dumped.source.kind = SourceKind::kSettings;
  SequentialFieldReader reader(bytes);
  try {
    for (int i = 0; i < kSettingsFieldCount; ++i)
      dumped.source.fields.push_back(reader.ReadString());
  } catch (const FieldError& error) {
    dumped.errors.push_back(FieldErrorText(error) + " (after " +
                            std::to_string(dumped.source.fields.size()) + " fields)");
  }
  return dumped;
}

}  // namespace wordview::tools
