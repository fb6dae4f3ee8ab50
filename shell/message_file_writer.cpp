/*
 * Builds the file's bytes field by field while gathering errors, and hands back bytes only when
 * there are none.
 */
#include "shell/message_file_writer.h"

namespace wordview {

WrittenFile WriteMessageFile(const std::vector<std::string>& messages,
                             const std::vector<SectionHeading>& headings) {
  WrittenFile file;
  if (messages.size() > kMessageSlots) {
    file.errors.push_back(std::to_string(messages.size()) + " messages: the table holds " +
                          std::to_string(kMessageSlots));
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    std::string label = "message " + std::to_string(i + 1);
    // Exact comparison matches the reader's, so "x999" is written as an ordinary message.
    if (messages[i] == kSentinel) {
      file.errors.push_back(label + ": the text X999 would end the messages here");
      continue;
    }
    AppendFieldLine(messages[i], label, file);
  }
  file.bytes += std::string(kSentinel) + "\r\n";
  for (std::size_t i = 0; i < headings.size(); ++i) {
    file.bytes += EncodeNumberField(headings[i].indent) + ",";
    AppendFieldLine(headings[i].text, "heading " + std::to_string(i + 1), file);
  }
  // Cleared only here, so one call reports every error, yet a half-built file never gets out.
  if (!file.errors.empty()) file.bytes.clear();
  return file;
}

}  // namespace wordview
