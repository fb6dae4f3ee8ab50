// Keys by the names a person writes them with: "Enter", "Ctrl+E", "F5", "PgDn", "Alt+X", "a".
// A key is what the program reads (platform.h): one byte, or byte 0 and a PC scan code. Scripts
// of wordview-script name keys this way, and a session recording writes the keys the program
// read under the same names, so that one reads like the other.
#ifndef WORDVIEW_PLATFORM_KEY_NAMES_H_
#define WORDVIEW_PLATFORM_KEY_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace wordview {

// The key a name stands for, or nothing when the name is none of them. Names are taken
// without regard to letter case except for a single character, which is that character's key
// ("a" and "A" differ). "Byte+N" and "Scan+N" name any byte and any extended key.
std::optional<std::string> KeyNamed(std::string_view name);

// The name of a key, such that KeyNamed gives the key back.
// REQUIRES: key is one byte, or byte 0 and one more.
std::string KeyName(std::string_view key);

// A whole number from 0 to `highest` written in decimal digits and nothing else, as key names
// ("F5", "Byte+27") and the scripts that name keys write numbers; nothing for any other text.
std::optional<int> DecimalNumber(std::string_view text, int highest);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_KEY_NAMES_H_
