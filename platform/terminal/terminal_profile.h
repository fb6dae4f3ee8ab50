// What a terminal can do, read from its terminfo description through ncurses' libtinfo: the
// cursor moves, erases, colours, attributes, cursor look, line-drawing set and key sequences
// the painter and the key decoder may use. Only the database is read; the painter writes its
// own sequences (the ECMA-48 forms every described terminal here uses), so the profile says
// which of them the terminal has.
#ifndef WORDVIEW_PLATFORM_TERMINAL_TERMINAL_PROFILE_H_
#define WORDVIEW_PLATFORM_TERMINAL_TERMINAL_PROFILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace wordview {

struct TerminalProfile {
  std::string term;             // the TERM it was read for
  bool described = false;       // false: TERM has no description; the built-in profile
  bool damaged = false;         // a description was found but not whole, and left unread
  bool canAddress = true;       // cup: the cursor can be put anywhere
  bool backgroundErase = true;  // bce: erases fill with the current background
  bool eraseCharacters = true;  // ech: CSI n X
  bool eraseLine = true;        // el: CSI K
  bool columnAddress = true;    // hpa: CSI n G
  bool rowAddress = true;       // vpa: CSI n d
  int colours = 16;             // colors; 0 for a terminal without colour
  bool directColour = false;    // RGB or Tc: 24-bit colour by SGR 38;2 / 48;2
  bool blink = true;
  bool bold = true;
  bool reverse = true;
  std::string hideCursor = "\x1b[?25l";  // civis; empty when the cursor cannot be hidden
  std::string showCursor = "\x1b[?25h";  // cnorm
  bool cursorShape = false;              // Ss: DECSCUSR, only where the description says so
  // The alternate screen (smcup, rmcup): the program draws there and the shell's own screen
  // comes back at the end; both empty where the description has none.
  std::string enterScreen = "\x1b[?1049h";
  std::string leaveScreen = "\x1b[?1049l";
  // ind and ri: the rows scrolled up by one at the bottom row, down by one at the top row.
  std::string scrollForward = "\n";
  std::string scrollReverse = "\x1bM";
  // The alternate character set for line drawing: acsc pairs (VT100 name, the byte to send
  // in the alternate set), and the strings that enable, enter and leave it.
  std::string alternatePairs;
  std::string enableAlternate;
  std::string enterAlternate;
  std::string leaveAlternate;
  // The key sequences the description names (kcuu1, khome, kf1, ...), for the decoder.
  std::vector<KeyDecoder::DescribedKey> keys;
};

// The xterm-compatible profile used where TERM has no description (most terminals are):
// everything above, 16 colours, no cursor shape (a terminal that does not know the sequence
// would show part of it), no alternate set (never needed in a UTF-8 locale), no keys of its
// own (the built-in key table has them).
TerminalProfile BuiltInProfile(std::string_view term);

// The profile for `term` from the terminfo database; the built-in profile, `described`
// false, when the database has no description of it. A null or empty `term` gives a
// profile that cannot address the cursor.
TerminalProfile LoadTerminalProfile(const char* term);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_TERMINAL_PROFILE_H_
