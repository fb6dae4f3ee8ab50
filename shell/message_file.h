// The one parser of RODARIZA.DAT (its facts are in message_format.h): the messages, one
// field each, up to the sentinel X999 (searched for in the first 100 fields), then two
// headings of an indent and a text. The program's loader, the package checker and the dump
// all read the file through ParseMessageFile and word its result their own way, so that they
// cannot disagree.
#ifndef WORDVIEW_SHELL_MESSAGE_FILE_H_
#define WORDVIEW_SHELL_MESSAGE_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/field_reader.h"
#include "shell/message_format.h"

namespace wordview {

// What the file holds, read as far as the program reads it.
struct MessageFileContents {
  // Every field before the sentinel (or before the stop), message 1 first; more than
  // kMessageSlots when the file has more.
  std::vector<std::string> messages;
  bool sentinelFound = false;
  // The headings read whole after the sentinel, heading 1 first.
  std::vector<SectionHeading> headings;
  // Why reading stopped early: among the messages when !sentinelFound, else in heading
  // headings.size() + 1. Field numbers count every field of the file.
  std::optional<FileStop> stop;
};

MessageFileContents ParseMessageFile(std::string_view bytes);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_MESSAGE_FILE_H_
