/*
 * Turns key names into the strings the program reads, and such strings back into names. KeyNamed
 * and KeyName work from the same tables of named keys, function key runs and keyboard rows, which
 * keeps the two directions in step. Both try the named keys first and the Byte+ and Scan+ forms
 * last. That order matters in KeyName: byte 13 would otherwise come out as Ctrl+M instead of
 * Enter.
 */
#include "platform/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/platform.h"

namespace wordview {

namespace {

struct NamedKey {
  std::string_view name;
  int byte;  // the key's byte, or 0 for an extended key
  int scanCode;
};

// The keys with names of their own; the first name of a key is the one KeyName gives.
constexpr std::array<NamedKey, 38> kNamedKeys = {{
    {"Enter", 13, 0},
    {"Tab", 9, 0},
    {"Backspace", 8, 0},
    {"Esc", 27, 0},
    {"Escape", 27, 0},
    {"Space", 32, 0},
    {"Up", 0, 72},
    {"Down", 0, 80},
    {"Left", 0, 75},
    {"Right", 0, 77},
    {"Home", 0, 71},
    {"End", 0, 79},
    {"PgUp", 0, 73},
    {"PageUp", 0, 73},
    {"PgDn", 0, 81},
    {"PageDown", 0, 81},
    {"Insert", 0, 82},
    {"Delete", 0, 83},
    {"Shift+Tab", 0, 15},
    {"Ctrl+Left", 0, 115},
    {"Ctrl+Right", 0, 116},
    {"Ctrl+Home", 0, 119},
    {"Ctrl+End", 0, 117},
    {"Ctrl+PgUp", 0, 132},
    {"Ctrl+PgDn", 0, 118},
    {"Ctrl+Up", 0, 141},
    {"Ctrl+Down", 0, 145},
    {"F11", 0, 133},
    {"F12", 0, 134},
    {"Shift+F11", 0, 135},
    {"Shift+F12", 0, 136},
    {"Ctrl+F11", 0, 137},
    {"Ctrl+F12", 0, 138},
    {"Alt+F11", 0, 139},
    {"Alt+F12", 0, 140},
    {"Ctrl+[", 27, 0},
    {"Ctrl+Backspace", 127, 0},
    {"Alt+Enter", 0, 28},
}};

// F1 to F10 plain and with Shift, Ctrl and Alt: each a run of ten scan codes.
struct FunctionKeyRun {
  std::string_view prefix;
  // The scan code of F1 in this run; F3 with Shift is 84 + 2 = 86.
  int firstScanCode;
};
constexpr std::array<FunctionKeyRun, 4> kFunctionKeys = {
    {{"", 59}, {"Shift+", 84}, {"Ctrl+", 94}, {"Alt+", 104}}};

// Alt with a letter or a digit: the scan code of the key that carries it.
constexpr std::string_view kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// The scan code of the first letter of each row above; the others follow one by one, so Alt+D is
// 30 + 2 = 32.
constexpr int kLetterRowStart[] = {16, 30, 44};
constexpr int kAltDigitOne = 120;  // Alt+1 to Alt+9, then Alt+0

// The sizes are compared first because std::equal reads as far into b as a is long. The casts keep
// bytes above 127 from reaching tolower as negative values, which it does not accept.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

std::string Key(int byte, int scanCode) {
  return byte != 0 ? std::string(1, static_cast<char>(byte)) : ExtendedKey(scanCode);
}

// The scan code of Alt with a letter or digit, or 0.
int AltScanCode(char character) {
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  for (int row = 0; row < 3; ++row) {
    if (auto at = kLetterRows[row].find(upper); at != std::string_view::npos) {
      return kLetterRowStart[row] + static_cast<int>(at);
    }
  }
  // The digit keys run from 1 to 9 and then 0, so Alt+9 is 128 and Alt+0 is 129.
  if (upper >= '1' && upper <= '9') return kAltDigitOne + (upper - '1');
  if (upper == '0') return kAltDigitOne + 9;
  return 0;
}

}  // namespace

std::optional<std::string> KeyNamed(std::string_view name) {
  // Taken before any comparison that ignores case, so that "a" and "A" stay different keys.
  if (name.size() == 1) return std::string(name);
  for (const NamedKey& key : kNamedKeys) {
    if (SameName(name, key.name)) return Key(key.byte, key.scanCode);
  }
  for (const FunctionKeyRun& run : kFunctionKeys) {
    if (!StartsWithName(name, std::string(run.prefix) + "F")) continue;
    // The limit of 10 keeps the number inside its run. F11 and F12 were already found among the
    // named keys, while F13 gives nothing here and F0 fails the test for at least 1.
    std::optional<int> number = DecimalNumber(name.substr(run.prefix.size() + 1), 10);
    if (number && *number >= 1) return ExtendedKey(run.firstScanCode + *number - 1);
  }
  // Ctrl with a letter is the letter's place in the alphabet: Ctrl+E gives 'E' - 'A' + 1 = 5.
  // Longer names such as Ctrl+Left were matched in the table above.
  if (StartsWithName(name, "Ctrl+") && name.size() == 6 &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    return std::string(
        1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1));
  }
  if (StartsWithName(name, "Alt+") && name.size() == 5) {
    if (int scanCode = AltScanCode(name[4]); scanCode != 0) return ExtendedKey(scanCode);
  }
  if (StartsWithName(name, "Byte+")) {
    // Byte 0 is refused because it marks an extended key and is no key by itself; Scan+0 below is
    // a valid name.
    if (std::optional<int> byte = DecimalNumber(name.substr(5), 255); byte && *byte != 0) {
      return std::string(1, static_cast<char>(*byte));
    }
  }
  if (StartsWithName(name, "Scan+")) {
    if (std::optional<int> scanCode = DecimalNumber(name.substr(5), 255))
      return ExtendedKey(*scanCode);
  }
  return std::nullopt;
}

// Reads key[0] without a check, so the key must not be empty.
std::string KeyName(std::string_view key) {
  const int byte = static_cast<unsigned char>(key[0]);
  const int scanCode = byte == 0 && key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
  for (const NamedKey& named : kNamedKeys) {
    // Extended keys share byte 0 and are told apart by scan code only. The first matching row
    // wins, so byte 27 is named Esc, not Escape or Ctrl+[.
    if (named.byte == byte && (byte != 0 || named.scanCode == scanCode)) {
      return std::string(named.name);
    }
  }
  if (byte != 0) {
    // Bytes 8, 9 and 13 have left through the table by now; byte 4 gives 'A' + 3, hence Ctrl+D.
    if (byte >= 1 && byte <= 26) return "Ctrl+" + std::string(1, static_cast<char>('A' + byte - 1));
    // Space and 127 are in the table too, so what remains for Byte+ is 28 to 31 and 128 to 255.
    if (byte > 32 && byte < 127) return std::string(1, static_cast<char>(byte));
    return "Byte+" + std::to_string(byte);
  }
  for (const FunctionKeyRun& run : kFunctionKeys) {
    if (scanCode >= run.firstScanCode && scanCode < run.firstScanCode + 10) {
      return std::string(run.prefix) + "F" + std::to_string(scanCode - run.firstScanCode + 1);
    }
  }
  for (int row = 0; row < 3; ++row) {
    const int first = kLetterRowStart[row];
    if (scanCode >= first && scanCode < first + static_cast<int>(kLetterRows[row].size())) {
      return std::string("Alt+") + kLetterRows[row][scanCode - first];
    }
  }
  if (scanCode >= kAltDigitOne && scanCode < kAltDigitOne + 10) {
    // Scan code 120 gives 1, and 129 gives 10 % 10 = 0, matching the order in AltScanCode.
    return "Alt+" + std::to_string((scanCode - kAltDigitOne + 1) % 10);
  }
  return "Scan+" + std::to_string(scanCode);
}

std::optional<int> DecimalNumber(std::string_view text, int highest) {
  int value = 0;
  // from_chars skips no leading blanks and reports a number too large for an int as a problem. It
  // stops quietly at the first character that is no digit, so the end must be compared with the
  // end of the text to refuse "11x".
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || problem != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

}  // namespace wordview
