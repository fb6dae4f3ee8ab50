// The facts of RODARIZA.DAT that the program's message table is made of: the file's name,
// how many messages the program keeps, the sentinel that ends them and the two headings
// after it. The reader (message_file.h) and the writer build on these; the table, a plain
// record of the program, needs nothing more.
#ifndef WORDVIEW_SHELL_MESSAGE_FORMAT_H_
#define WORDVIEW_SHELL_MESSAGE_FORMAT_H_

#include <cstdint>
#include <string>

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

}  // namespace wordview

#endif  // WORDVIEW_SHELL_MESSAGE_FORMAT_H_
