// Writing the painter's bytes to the terminal in full: the painter's record of what the
// screen shows is right only when every byte it planned arrived, in order.
#ifndef WORDVIEW_PLATFORM_TERMINAL_TERMINAL_OUTPUT_H_
#define WORDVIEW_PLATFORM_TERMINAL_TERMINAL_OUTPUT_H_

#include <string_view>

namespace wordview {

// How long a terminal may take no byte before it counts as gone.
constexpr int kTerminalStallMs = 5000;

// Writes all of `bytes` to `fd`, over partial writes and interruptions, and waits for the
// terminal to take more where the descriptor was left non-blocking (by another program that
// shares it). False when the terminal fails the write or takes no byte for `stallMs`.
bool WriteAllToTerminal(int fd, std::string_view bytes, int stallMs = kTerminalStallMs);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_TERMINAL_OUTPUT_H_
