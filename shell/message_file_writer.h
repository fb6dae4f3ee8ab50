// The writer of the message file RODARIZA.DAT (message_file.h reads it): each message a field
// on a line of its own, the sentinel X999, then the two headings, each an indent and a text.
// The program itself writes no message file; the tools and the tests do.
#ifndef WORDVIEW_SHELL_MESSAGE_FILE_WRITER_H_
#define WORDVIEW_SHELL_MESSAGE_FILE_WRITER_H_

#include <string>
#include <vector>

#include "shell/field_writer.h"
#include "shell/message_file.h"

namespace wordview {

// Refuses (no bytes, every reason) more than kMessageSlots messages, a message equal to the
// sentinel, and texts no field can carry.
WrittenFile WriteMessageFile(const std::vector<std::string>& messages,
                             const std::vector<SectionHeading>& headings);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_MESSAGE_FILE_WRITER_H_
