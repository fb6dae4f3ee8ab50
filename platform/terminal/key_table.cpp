#include "platform/terminal/key_table.h"

#include <cctype>
#include <string>
#include <vector>

namespace wordview {

namespace {

// A key of the PC with its scan codes plain and with each modifier; 0 where the PC gives the
// plain code for that modifier too.
struct PcKey {
  int plain;
  int shift;
  int ctrl;
  int alt;
};

constexpr PcKey kUp{72, 0, 141, 152};
constexpr PcKey kDown{80, 0, 145, 160};
constexpr PcKey kRight{77, 0, 116, 157};
constexpr PcKey kLeft{75, 0, 115, 155};
constexpr PcKey kHome{71, 0, 119, 151};
constexpr PcKey kEnd{79, 0, 117, 159};
constexpr PcKey kPageUp{73, 0, 132, 153};
constexpr PcKey kPageDown{81, 0, 118, 161};
constexpr PcKey kInsert{82, 0, 146, 162};
constexpr PcKey kDelete{83, 0, 147, 163};
constexpr PcKey kBackTab{15, 0, 0, 0};
constexpr PcKey kF1{59, 84, 94, 104};
constexpr PcKey kF2{60, 85, 95, 105};
constexpr PcKey kF3{61, 86, 96, 106};
constexpr PcKey kF4{62, 87, 97, 107};
constexpr PcKey kF5{63, 88, 98, 108};
constexpr PcKey kF6{64, 89, 99, 109};
constexpr PcKey kF7{65, 90, 100, 110};
constexpr PcKey kF8{66, 91, 101, 111};
constexpr PcKey kF9{67, 92, 102, 112};
constexpr PcKey kF10{68, 93, 103, 113};
constexpr PcKey kF11{133, 135, 137, 139};
constexpr PcKey kF12{134, 136, 138, 140};
// The Linux console, rxvt and xterm's vt220 keyboard send Shift with F1 to F10 as F11 to F20
// (vt220 F13 and up are "CSI 25~" to "CSI 34~"). Shift+F1 and Shift+F2 cannot be told from
// F11 and F12 there; those two sequences are taken as F11 and F12.
constexpr PcKey kShiftF3{86, 0, 0, 0};
constexpr PcKey kShiftF4{87, 0, 0, 0};
constexpr PcKey kShiftF5{88, 0, 0, 0};
constexpr PcKey kShiftF6{89, 0, 0, 0};
constexpr PcKey kShiftF7{90, 0, 0, 0};
constexpr PcKey kShiftF8{91, 0, 0, 0};
constexpr PcKey kShiftF9{92, 0, 0, 0};
constexpr PcKey kShiftF10{93, 0, 0, 0};

// Keys by the final byte of "CSI [1;m] X" and "SS3 X".
struct LetterKey {
  char final;
  PcKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome},    {'F', kEnd},
    {'P', kF1}, {'Q', kF2},   {'R', kF3},    {'S', kF4},   {'Z', kBackTab},
};

// Keys by the number of "CSI n [;m] ~" (xterm, vt220, rxvt and the Linux console).
struct NumberKey {
  int number;
  PcKey key;
};
constexpr NumberKey kNumberKeys[] = {
    {1, kHome},     {2, kInsert},   {3, kDelete},   {4, kEnd},       {5, kPageUp},   {6, kPageDown},
    {7, kHome},     {8, kEnd},      {11, kF1},      {12, kF2},       {13, kF3},      {14, kF4},
    {15, kF5},      {17, kF6},      {18, kF7},      {19, kF8},       {20, kF9},      {21, kF10},
    {23, kF11},     {24, kF12},     {25, kShiftF3}, {26, kShiftF4},  {28, kShiftF5}, {29, kShiftF6},
    {31, kShiftF7}, {32, kShiftF8}, {33, kShiftF9}, {34, kShiftF10},
};

// The Linux console's F1 to F5: "CSI [ A" to "CSI [ E".
constexpr PcKey kConsoleFunctionKeys[] = {kF1, kF2, kF3, kF4, kF5};

// The PC's codes of Alt with a character, by character.
struct AltKey {
  char character;
  int scanCode;
};
constexpr AltKey kAltKeys[] = {
    {'q', 16},
    {'w', 17},
    {'e', 18},
    {'r', 19},
    {'t', 20},
    {'y', 21},
    {'u', 22},
    {'i', 23},
    {'o', 24},
    {'p', 25},
    {'a', 30},
    {'s', 31},
    {'d', 32},
    {'f', 33},
    {'g', 34},
    {'h', 35},
    {'j', 36},
    {'k', 37},
    {'l', 38},
    {'z', 44},
    {'x', 45},
    {'c', 46},
    {'v', 47},
    {'b', 48},
    {'n', 49},
    {'m', 50},
    {'1', 120},
    {'2', 121},
    {'3', 122},
    {'4', 123},
    {'5', 124},
    {'6', 125},
    {'7', 126},
    {'8', 127},
    {'9', 128},
    {'0', 129},
    {'-', 130},
    {'=', 131},
    // Alt with the erase key (whichever byte the terminal sends for it), Enter and Tab.
    {'\x7f', 14},
    {'\b', 14},
    {'\r', 28},
    {'\t', 165},
};

// The code of a key with the xterm modifier parameter m (1 + Shift 1 + Alt 2 + Ctrl 4 +
// Meta 8). Ctrl wins over Alt, Alt over Shift; where the PC has no code for the modifier,
// the plain key.
int WithModifiers(const PcKey& key, int modifiers) {
  int bits = modifiers > 0 ? modifiers - 1 : 0;
  bool shift = bits & 1;
  bool alt = (bits & 2) || (bits & 8);
  bool ctrl = bits & 4;
  if (ctrl && key.ctrl) return key.ctrl;
  if (alt && key.alt) return key.alt;
  if (shift && key.shift) return key.shift;
  return key.plain;
}

// The xterm modifier parameters of Shift and of Ctrl.
constexpr int kShiftModifiers = 2;
constexpr int kCtrlModifiers = 5;

// The modifiers rxvt gives by the final byte of "CSI n $" (Shift), "CSI n ^" (Ctrl) and
// "CSI n @" (Ctrl+Shift), as an xterm modifier parameter; 0 for any other final byte.
int RxvtModifiers(char final) {
  switch (final) {
    case '$':
      return kShiftModifiers;
    case '^':
      return kCtrlModifiers;
    case '@':
      return kCtrlModifiers + 1;
    default:
      return 0;
  }
}

// Splits "n;m" into numbers; false when anything else is there.
bool ParseParameters(std::string_view text, std::vector<int>& numbers) {
  numbers.clear();
  if (text.empty()) return true;
  int value = -1;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(value < 0 ? 1 : value);
      value = -1;
    } else if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 9999) return false;
    } else {
      return false;
    }
  }
  numbers.push_back(value < 0 ? 1 : value);
  return true;
}

const PcKey* LetterKeyOf(char final) {
  for (const auto& entry : kLetterKeys) {
    if (entry.final == final) return &entry.key;
  }
  return nullptr;
}

}  // namespace

std::optional<int> ScanCodeOfSequence(std::string_view s) {
  if (s.size() < 2) return std::nullopt;
  char introducer = s[0];
  char final = s.back();
  if (introducer == '[' && s.size() == 3 && s[1] == '[') {
    // Linux console F1-F5.
    if (final >= 'A' && final <= 'E') return kConsoleFunctionKeys[final - 'A'].plain;
    return std::nullopt;
  }
  if (introducer != '[' && introducer != 'O') return std::nullopt;
  std::vector<int> numbers;
  if (!ParseParameters(s.substr(1, s.size() - 2), numbers)) return std::nullopt;
  if (introducer == '[' && (final == '~' || RxvtModifiers(final) != 0)) {
    // "CSI n ~" and "CSI n;m ~"; rxvt gives the modifiers by the final byte instead.
    if (numbers.empty() || numbers.size() > 2) return std::nullopt;
    if (final != '~' && numbers.size() != 1) return std::nullopt;
    int modifiers = final != '~' ? RxvtModifiers(final) : numbers.size() == 2 ? numbers[1] : 1;
    for (const auto& entry : kNumberKeys) {
      if (entry.number == numbers[0]) return WithModifiers(entry.key, modifiers);
    }
    return std::nullopt;
  }
  if (final >= 'a' && final <= 'd' && numbers.empty()) {
    // rxvt's Shift+arrows ("CSI a" to "CSI d") and Ctrl+arrows ("SS3 a" to "SS3 d").
    return WithModifiers(*LetterKeyOf(static_cast<char>(final - 'a' + 'A')),
                         introducer == '[' ? kShiftModifiers : kCtrlModifiers);
  }
  const PcKey* key = LetterKeyOf(final);
  if (key == nullptr) return std::nullopt;
  // "CSI X", "CSI 1;m X", "SS3 X" and the older "SS3 m X".
  int modifiers = 1;
  if (numbers.size() == 2 && numbers[0] == 1) {
    modifiers = numbers[1];
  } else if (numbers.size() == 1 && introducer == 'O') {
    modifiers = numbers[0];
  } else if (!numbers.empty()) {
    return std::nullopt;
  }
  return WithModifiers(*key, modifiers);
}

std::optional<int> AltScanCode(char character) {
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  for (const auto& entry : kAltKeys) {
    if (entry.character == lower) return entry.scanCode;
  }
  return std::nullopt;
}

}  // namespace wordview
