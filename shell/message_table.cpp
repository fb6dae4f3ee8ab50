/*
 * Copies the parsed file into the program's 1-based slots and raises a recorded stop only after
 * storing what was read.
 */
#include "shell/message_table.h"

#include <string>

#include "shell/data_file.h"
#include "shell/message_file.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

// Slot 0 exists, so n = 0 returns its empty text, while n above 50 makes at() throw
// std::out_of_range.
const std::string& Message(const Program& program, int n) {
  return program.messages.messages.at(n);
}

void MessageTableLoader(Program& program) {
  MessageFileContents contents =
      ParseMessageFile(ReadDataFile(program, kMessageFileName, Step::kMessageFileOpen));
  MessageTable& table = program.messages;
  // The table has 50 slots; further messages before the sentinel are read and dropped.
  for (std::size_t i = 0; i < contents.messages.size() && i < kMessageSlots; ++i) {
    table.messages[i + 1] = std::move(contents.messages[i]);
  }
  if (!contents.sentinelFound) {
    if (contents.stop)
      throw ProgramError(contents.stop->code, Step::kMessageFieldRead, kMessageFileName);
    // A hundred fields without a sentinel is no error: the messages stay and the headings keep
    // their defaults.
    return;
  }
  for (std::size_t i = 0; i < contents.headings.size(); ++i) {
    table.headings[i + 1] = std::move(contents.headings[i]);
  }
  if (contents.stop) throw ProgramError(contents.stop->code, Step::kHeadingRead, kMessageFileName);
}

}  // namespace wordview
