// The keys of xterm-compatible terminals, rxvt and the Linux console, as the PC knows them: each
// escape sequence a terminal sends for a key, decoded to code 0 and the PC scan code. The one
// place where sequences and scan codes are listed.
#ifndef WORDVIEW_PLATFORM_TERMINAL_KEY_TABLE_H_
#define WORDVIEW_PLATFORM_TERMINAL_KEY_TABLE_H_

#include <optional>
#include <string_view>

namespace wordview {

// The PC scan code of the key a complete escape sequence stands for (the bytes after ESC,
// for instance "[A", "OP", "[1;5C", "[[A", "[15~", "[7^"), or nothing when the sequence is not a
// key the PC has. Modifiers give the PC's codes for Shift, Ctrl and Alt with that key.
std::optional<int> ScanCodeOfSequence(std::string_view afterEscape);

// The PC scan code of Alt with a character (ESC followed by the character), the erase key,
// Enter or Tab, or nothing.
std::optional<int> AltScanCode(char character);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_KEY_TABLE_H_
