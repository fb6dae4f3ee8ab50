// The numbered texts of RODARIZA.DAT and the two section headings that follow them, and the
// loader that fills them at start.
#ifndef WORDVIEW_SHELL_MESSAGE_TABLE_H_
#define WORDVIEW_SHELL_MESSAGE_TABLE_H_

#include <array>
#include <cstdint>
#include <string>

namespace wordview {

struct Program;

inline constexpr int kMessageSlots = 50;
inline constexpr char kMessageFileName[] = "RODARIZA.DAT";

struct SectionHeading {
  int16_t indent = 0;  // spaces written in front of the text
  std::string text;
};

struct MessageTable {
  // Slot n holds message n; slot 0 is unused. A slot the file did not fill is empty.
  std::array<std::string, kMessageSlots + 1> messages;
  // Headings 1 and 2; slot 0 is unused.
  std::array<SectionHeading, 3> headings;
};

// The text of message n. REQUIRES: 1 <= n <= 50.
const std::string& Message(const Program& program, int n);

// Loads RODARIZA.DAT into program.messages. Raises ProgramError 53 when the file is missing,
// 62 when it ends before a field that is to be read, 6 for a heading indent out of range.
void MessageTableLoader(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_MESSAGE_TABLE_H_
