/*
 * Converts between a DataSource and the bytes of the message or settings file. Building hands the
 * fields and headings to the shell's writers and returns their result. Dumping runs the shell's
 * parsers over the bytes and turns a stop into an error text, while the fields the parser returned
 * stay in the source.
 */
#include "tools/message_files.h"

#include "shell/message_file_writer.h"
#include "shell/settings_file_writer.h"

namespace wordview::tools {

namespace {

std::string StopText(const FileStop& stop) {
  return std::string(ErrorMeaning(stop.code));
}

}  // namespace

BuiltFile BuildMessageFile(const DataSource& source) {
  std::vector<SectionHeading> headings;
  for (const SourceHeading& heading : source.headings)
    headings.push_back({heading.indent, heading.text});
  return WriteMessageFile(source.fields, headings);
}

BuiltFile BuildSettingsFile(const DataSource& source) {
  return WriteSettingsFile(source.fields);
}

DumpedSource DumpMessageFile(const std::string& bytes) {
  DumpedSource dumped;
  dumped.source.kind = SourceKind::kMessages;
  MessageFileContents contents = ParseMessageFile(bytes);
  dumped.source.fields = std::move(contents.messages);
  for (std::size_t i = 0; i < contents.headings.size(); ++i) {
    dumped.source.headings[i] = {contents.headings[i].indent, std::move(contents.headings[i].text)};
  }
  // A stop comes first, so a file that ends before X999 reports the early end and not a missing
  // sentinel too.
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
    // The fields have already been moved into dumped.source, so they are counted there.
    dumped.errors.push_back(StopText(*contents.stop) + " (after " +
                            std::to_string(dumped.source.fields.size()) + " fields)");
  }
  return dumped;
}

}  // namespace wordview::tools
