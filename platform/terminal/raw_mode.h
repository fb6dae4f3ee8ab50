// The terminal settings wordview runs under: every key reaches the program as typed, nothing
// is echoed, no key raises a signal or stops output, and output goes out unchanged.
#ifndef WORDVIEW_PLATFORM_TERMINAL_RAW_MODE_H_
#define WORDVIEW_PLATFORM_TERMINAL_RAW_MODE_H_

#include <termios.h>

namespace wordview {

// The raw form of the settings the terminal was found in: no echo, no line editing, Ctrl+C,
// Ctrl+Z, Ctrl+S and Ctrl+backslash arrive as codes 3, 26, 19 and 28, Enter as 13 (no CR to
// LF translation), reads return as soon as one byte is there, and output is not processed
// (a line feed only moves down).
termios RawModeOf(const termios& original);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_RAW_MODE_H_
