#include "platform/terminal/terminal_profile.h"

#include <unistd.h>

#include <array>

#include "platform/terminal/terminfo_file.h"

// term.h defines capability macros with short common names; it comes last and nothing
// below uses such a name.
#include <term.h>

namespace wordview {

namespace {

// The description's string of a capability without its padding ($<5>), or "" when absent.
std::string StringOf(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string text(value);
  for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

bool FlagOf(const char* name) {
  return tigetflag(name) > 0;
}

// Whether the description's own capability names (those beyond the standard ones, such as
// RGB or Ss) can be looked through. A damaged compiled description can leave some of them
// missing, which the library's lookup of any such name does not survive; the capabilities
// only such names carry then count as absent.
bool ExtendedNamesWhole() {
  const TERMTYPE& type = cur_term->type;
  std::size_t count = std::size_t{type.ext_Booleans} + type.ext_Numbers + type.ext_Strings;
  if (count == 0) return true;
  if (type.ext_Names == nullptr) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (type.ext_Names[i] == nullptr) return false;
  }
  return true;
}

// Whether a capability is present in the one form the painter writes.
bool Is(const char* name, std::string_view form) {
  return StringOf(name) == form;
}

struct KeyName {
  const char* capability;
  int scanCode;
};

constexpr std::array<KeyName, 20> kKeyNames = {{
    {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71},
    {"kend", 79},  {"kpp", 73},   {"knp", 81},   {"kich1", 82}, {"kdch1", 83},
    {"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},
    {"kf6", 64},   {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68},
}};
constexpr std::array<KeyName, 2> kFarKeyNames = {{{"kf11", 133}, {"kf12", 134}}};

void AddKeys(TerminalProfile& profile) {
  auto add = [&profile](const KeyName& key) {
    std::string sequence = StringOf(key.capability);
    if (sequence.size() > 1 && sequence[0] == '\x1b') {
      profile.keys.push_back(KeyDecoder::DescribedKey{sequence, key.scanCode});
    }
  };
  for (const KeyName& key : kKeyNames) add(key);
  for (const KeyName& key : kFarKeyNames) add(key);
}

// Reads the profile from the description setupterm has loaded.
TerminalProfile ReadLoaded(std::string_view term) {
  TerminalProfile profile;
  profile.term = std::string(term);
  profile.described = true;
  // The painter moves the cursor with ECMA-48 sequences (CSI row;column H and the relative
  // moves): a terminal whose description addresses the cursor another way (a VT52, an ADM-3A)
  // cannot follow them, and is refused as one that cannot move its cursor at all.
  profile.canAddress = Is("cup", "\x1b[%i%p1%d;%p2%dH") && !FlagOf("hc") && !FlagOf("gn");
  profile.backgroundErase = FlagOf("bce");
  profile.eraseCharacters = Is("ech", "\x1b[%p1%dX");
  profile.eraseLine = Is("el", "\x1b[K");
  profile.columnAddress = Is("hpa", "\x1b[%i%p1%dG");
  profile.rowAddress = Is("vpa", "\x1b[%i%p1%dd");
  int colours = tigetnum("colors");
  profile.colours = colours > 0 ? colours : 0;
  const bool extended = ExtendedNamesWhole();
  profile.directColour = (extended && (FlagOf("RGB") || FlagOf("Tc"))) || colours >= 0x1000000;
  profile.blink = !StringOf("blink").empty();
  profile.bold = !StringOf("bold").empty();
  profile.reverse = !StringOf("rev").empty();
  profile.hideCursor = StringOf("civis");
  profile.showCursor = StringOf("cnorm");
  if (profile.hideCursor.empty()) profile.showCursor.clear();
  profile.cursorShape = extended && !StringOf("Ss").empty();
  profile.scrollForward = StringOf("ind");
  profile.scrollReverse = StringOf("ri");
  profile.enterScreen = StringOf("smcup");
  profile.leaveScreen = StringOf("rmcup");
  if (profile.enterScreen.empty() || profile.leaveScreen.empty()) {
    profile.enterScreen.clear();
    profile.leaveScreen.clear();
  }
  profile.enterAlternate = StringOf("smacs");
  profile.leaveAlternate = StringOf("rmacs");
  if (!profile.enterAlternate.empty() && !profile.leaveAlternate.empty()) {
    profile.alternatePairs = StringOf("acsc");
    profile.enableAlternate = StringOf("enacs");
  }
  AddKeys(profile);
  return profile;
}

}  // namespace

TerminalProfile BuiltInProfile(std::string_view term) {
  TerminalProfile profile;
  profile.term = std::string(term);
  return profile;
}

TerminalProfile LoadTerminalProfile(const char* term) {
  if (term == nullptr || *term == '\0') {
    TerminalProfile profile = BuiltInProfile("");
    profile.canAddress = false;
    return profile;
  }
  // A damaged description is never handed to the library: the terminal counts as one it
  // does not know.
  if (!DescriptionsOfTermWhole(term)) {
    TerminalProfile profile = BuiltInProfile(term);
    profile.damaged = true;
    return profile;
  }
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != 0) {  // 0 is curses' OK
    // Not in the database (or a generic entry); a hardcopy terminal cannot show a screen.
    TerminalProfile profile = BuiltInProfile(term);
    // A description refused as a hardcopy or generic one is loaded all the same.
    if (cur_term != nullptr) del_curterm(cur_term);
    if (status == 1) {
      profile.described = true;
      profile.canAddress = false;
    }
    return profile;
  }
  TerminalProfile profile = ReadLoaded(term);
  // The loaded description is library state; nothing else reads it, so it goes at once.
  del_curterm(cur_term);
  return profile;
}

}  // namespace wordview
