#include "shell/message_table.h"

#include <string>

#include "shell/data_file.h"
#include "shell/field_reader.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {
namespace {

// The field that ends the messages, compared after the field rules, with exact case.
constexpr char kSentinel[] = "X999";
// How many fields are searched for the sentinel before loading gives up on the headings.
constexpr int kSentinelSearchLimit = 100;

SectionHeading ReadHeading(SequentialFieldReader& reader) {
  SectionHeading heading;
  heading.indent = reader.ReadNumber();
  heading.text = reader.ReadString();
  return heading;
}

}  // namespace

const std::string& Message(const Program& program, int n) {
  return program.messages.messages.at(n);
}

void MessageTableLoader(Program& program) {
  SequentialFieldReader reader(ReadDataFile(program, kMessageFileName, Step::kMessageFileOpen));
  MessageTable& table = program.messages;
  bool sentinelFound = false;
  try {
    for (int field = 1; field <= kSentinelSearchLimit; ++field) {
      std::string value = reader.ReadString();
      if (value == kSentinel) {
        sentinelFound = true;
        break;
      }
      // The table has 50 slots; further messages before the sentinel are read and dropped.
      if (field <= kMessageSlots) table.messages[field] = std::move(value);
    }
  } catch (const FieldError& error) {
    throw ProgramError(error.code(), Step::kMessageFieldRead, kMessageFileName);
  }
  if (!sentinelFound) return;

  try {
    table.headings[1] = ReadHeading(reader);
    table.headings[2] = ReadHeading(reader);
  } catch (const FieldError& error) {
    throw ProgramError(error.code(), Step::kHeadingRead, kMessageFileName);
  }
}

}  // namespace wordview
