#include "tools/message_files.h"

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

std::string StopText(const FileStop& stop) {
  return std::string(ErrorMeaning(stop.code));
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
  MessageFileContents contents = ParseMessageFile(bytes);
  dumped.source.fields = std::move(contents.messages);
  for (std::size_t i = 0; i < contents.headings.size(); ++i) {
    dumped.source.headings[i] = {contents.headings[i].indent, std::move(contents.headings[i].text)};
  }
  if (contents.stop) {
    dumped.errors.push_back(StopText(*contents.stop));
  } else if (!contents.sentinelFound) {
    dumped.errors.push_back("no X999 in the first " + std::to_string(kSentinelSearchLimit) +
                            " fields");
  }
  return dumped;
}

DumpedSource DumpSettingsFile(const std::string& bytes) {
  DumpedSource dumped;
  dumped.source.kind = SourceKind::kSettings;
  SettingsFileContents contents = ParseSettingsFile(bytes);
  dumped.source.fields = std::move(contents.fields);
  if (contents.stop) {
    dumped.errors.push_back(StopText(*contents.stop) + " (after " +
                            std::to_string(dumped.source.fields.size()) + " fields)");
  }
  return dumped;
}

}  // namespace wordview::tools
