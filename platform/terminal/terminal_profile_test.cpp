/*
 * Loads profiles by TERM name through LoadTerminalProfile and compares their fields with tables of
 * expected values. The descriptions come from the terminfo database of the machine, so the outcome
 * depends on the installed entries as well as on the code. One table covers capabilities and
 * another the alternate screen; the remaining tests pin exact strings and the missing TERM.
 */
#include "platform/terminal/terminal_profile.h"

#include <gtest/gtest.h>

namespace wordview {
namespace {

// The first match wins. AddKeys keeps only sequences longer than one byte, so "" cannot be
// mistaken for a key the profile holds.
std::string SequenceOf(const TerminalProfile& profile, int scanCode) {
  for (const KeyDecoder::DescribedKey& key : profile.keys) {
    if (key.scanCode == scanCode) return key.sequence;
  }
  return "";
}

// What the painter and the key decoder learn from real descriptions (ncurses-base and
// ncurses-term), and from a TERM the database does not know.
TEST(TerminalProfileTest, RealDescriptionsSayWhatTheTerminalCanDo) {
  struct Case {
    const char* term;
    bool described;
    bool canAddress;
    bool backgroundErase;
    bool eraseCharacters;
    bool columnAddress;
    int colours;
    bool cursorShape;
    bool alternateSet;
    const char* f5;  // the key sequence of F5, "" for none
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true, true, true, 256, true, true, "\x1b[15~"},
      {"xterm", true, true, true, true, true, 8, true, true, "\x1b[15~"},
      {"screen", true, true, false, false, true, 8, false, true, "\x1b[15~"},
      {"tmux-256color", true, true, false, false, true, 256, true, true, "\x1b[15~"},
      {"linux", true, true, true, true, true, 8, false, true, "\x1b[[E"},
      {"vt100", true, true, false, false, false, 0, false, true, "\x1bOt"},
      {"dumb", true, false, false, false, false, 0, false, false, ""},
      {"vt52", true, false, false, false, false, 0, false, false, ""},
      {"adm3a", true, false, false, false, false, 0, false, false, ""},
      {"lpr", true, false, false, false, false, 0, false, false, ""},
      {"no-such-terminal", false, true, true, true, true, 16, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TerminalProfile profile = LoadTerminalProfile(c.term);
    EXPECT_EQ(profile.term, c.term);
    EXPECT_EQ(profile.described, c.described);
    EXPECT_EQ(profile.canAddress, c.canAddress);
    // Without cursor addressing nothing further is compared, so the later values in the dumb,
    // vt52, adm3a and lpr rows are never checked.
    if (!c.canAddress) continue;
    EXPECT_EQ(profile.backgroundErase, c.backgroundErase);
    EXPECT_EQ(profile.eraseCharacters, c.eraseCharacters);
    EXPECT_EQ(profile.columnAddress, c.columnAddress);
    // One column serves both hpa and vpa; a terminal with just one of them would need a field of
    // its own.
    EXPECT_EQ(profile.rowAddress, c.columnAddress);
    // vt100 has no colour count: tigetnum then gives a negative number, which ReadLoaded turns
    // into 0.
    EXPECT_EQ(profile.colours, c.colours);
    EXPECT_FALSE(profile.directColour);
    EXPECT_EQ(profile.cursorShape, c.cursorShape);
    EXPECT_EQ(!profile.alternatePairs.empty(), c.alternateSet);
    // 63 is the scan code kKeyNames pairs with kf5.
    EXPECT_EQ(SequenceOf(profile, 63), c.f5);
  }
}

TEST(TerminalProfileTest, DetailsComeWithoutPaddingAndDirectColourIsSeen) {
  TerminalProfile vt100 = LoadTerminalProfile("vt100");
  EXPECT_TRUE(vt100.hideCursor.empty()) << "vt100 cannot hide its cursor";
  // StringOf cuts out each $<...> delay, so a single byte must be left here.
  EXPECT_EQ(vt100.enterAlternate, "\x0e");
  EXPECT_EQ(vt100.leaveAlternate, "\x0f");
  EXPECT_EQ(vt100.enableAlternate, "\x1b(B\x1b)0");
  EXPECT_EQ(SequenceOf(vt100, 72), "\x1bOA");

  TerminalProfile screen = LoadTerminalProfile("screen");
  EXPECT_EQ(screen.hideCursor, "\x1b[?25l");
  EXPECT_EQ(screen.showCursor, "\x1b[34h\x1b[?25h");

  TerminalProfile direct = LoadTerminalProfile("xterm-direct");
  EXPECT_TRUE(direct.directColour);
}

// The alternate screen where the description has both of its sequences, the xterm one where
// TERM has no description, none on the Linux console or a vt100.
TEST(TerminalProfileTest, TheAlternateScreenComesFromTheDescription) {
  struct Case {
    const char* term;
    const char* enter;
    const char* leave;
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[?1049h\x1b[22;0;0t", "\x1b[?1049l\x1b[23;0;0t"},
      {"screen", "\x1b[?1049h", "\x1b[?1049l"},
      {"linux", "", ""},
      {"vt100", "", ""},
      {"no-such-terminal", "\x1b[?1049h", "\x1b[?1049l"},
  };
  for (const Case& c : cases) {
    TerminalProfile profile = LoadTerminalProfile(c.term);
    // ReadLoaded clears both strings when either is missing, so half a pair would show as two
    // empty ones.
    EXPECT_EQ(profile.enterScreen, c.enter) << c.term;
    EXPECT_EQ(profile.leaveScreen, c.leave) << c.term;
  }
}

TEST(TerminalProfileTest, NoTermCannotAddressTheCursor) {
  // Both are answered before the database is consulted, unlike an unknown name, which keeps
  // canAddress true.
  EXPECT_FALSE(LoadTerminalProfile(nullptr).canAddress);
  EXPECT_FALSE(LoadTerminalProfile("").canAddress);
}

}  // namespace
}  // namespace wordview
