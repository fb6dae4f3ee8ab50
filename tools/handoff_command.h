// The `wordview-handoff` command: shows the 16-byte hand-off block that the programs of the
// package pass on to each other, and sets the bytes a program that runs before wordview
// leaves there: the request code (byte 0), the display kind (5) and the delay factor (13).
#ifndef WORDVIEW_TOOLS_HANDOFF_COMMAND_H_
#define WORDVIEW_TOOLS_HANDOFF_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

#include "platform/handoff_block.h"

namespace wordview::tools {

inline constexpr auto kHandOffSize = static_cast<std::size_t>(kHandOffBlockSize);

// The usage text of wordview-handoff.
std::string HandOffUsageText();

// Runs wordview-handoff with its arguments (without the program name): the block goes to
// `out`, messages and usage to `err`. A missing file reads as 16 zero bytes and a short one is
// padded with zero bytes; setting a byte writes all 16 and keeps every byte not named (and any
// bytes past the 16th). Returns 0, 1 when the file cannot be read or written, 2 on usage
// errors.
int RunHandOffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_HANDOFF_COMMAND_H_
