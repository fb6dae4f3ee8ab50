// The format of RODARIZA.DAT and its one parser: the messages, one field each, up to the
// sentinel X999 (searched for in the first 100 fields), then two headings of an indent and a
// text. The program's loader, the package checker and the dump all read the file through
// ParseMessageFile and word its result their own way, so that they cannot disagree.
#ifndef WORDVIEW_SHELL_MESSAGE_FILE_H_
#define WORDVIEW_SHELL_MESSAGE_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/field_reader.h"

namespace wordview {

inline constexpr char kMessageFileName[] = "RODARIZA.DAT";
// The program keeps messages 1 to 50; further messages before the sentinel are dropped.
inline constexpr int kMessageSlots = 50;
// The field that ends the messages, compared after the field rules, with exact case.
inline constexpr char kSentinel[] = "X999";
// How many fields are searched for the sentinel before the headings are given up.
inline constexpr int kSentinelSearchLimit = 100;
// The headings after the sentinel.
inline constexpr int kHeadingCount = 2;

struct SectionHeading {
  int16_t indent = 0;  // spaces written in front of the text
  std::string text;
};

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
