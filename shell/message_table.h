// The numbered texts of RODARIZA.DAT and the two section headings that follow them, and the
// loader that fills them at start from the file's parser (message_file.h, included only by
// the loader itself).
#ifndef WORDVIEW_SHELL_MESSAGE_TABLE_H_
#define WORDVIEW_SHELL_MESSAGE_TABLE_H_

#include <array>
#include <cstdint>
#include <string>

#include "shell/message_format.h"

namespace wordview {

struct Program;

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
