// The terminal backend as a person at an xterm-compatible terminal sees it, through the
// probe program: glyphs and colours, keys, resizes, signals, and text that must not reach
// the terminal as control codes.
#include <signal.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr int kReadyRow = 24;
constexpr int kKeyRow = 20;

// The VGA colours, as the truecolour terminal must show them.
const Rgb kVga[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};
// The ANSI palette index of each PC colour: blue and red change places.
const int kAnsiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The attributes the probe draws its glyph table in, four rows each from row 2.
const int kGlyphAttributes[] = {0x07, 0x1E, 0xCF, 0x70};

std::string Shown(const CellView& cell) {
  return cell.text.empty() ? " " : cell.text;
}

bool IsBlank(int code) {
  return code == 0 || code == 32 || code == 255;
}

// The last SGR sequence in the output.
std::string LastColourChange(const std::string& output) {
  std::string last;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t end = output.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && output[end] == 'm') last = output.substr(at, end - at + 1);
  }
  return last;
}

class ProbeTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> Start(bool truecolour, int rows = 25, int columns = 80,
                                 const std::vector<std::string>& args = {}) {
    auto session = std::make_unique<Session>(TERMINAL_PROBE, args, directory_.path(),
                                             TerminalEnvironment(truecolour), rows, columns);
    EXPECT_TRUE(session->WaitFor([&] { return session->RowText(kReadyRow).starts_with("ready"); }))
        << session->ScreenText();
    return session;
  }

  // Sends one key's bytes and returns the codes the probe echoed for it.
  static std::string KeyCodes(Session& s, int& count, std::string_view bytes) {
    s.Send(bytes);
    std::string prefix = "key " + std::to_string(++count) + ":";
    if (!s.WaitFor([&] { return s.RowText(kKeyRow).starts_with(prefix); }, 2s)) {
      return "(no key)";
    }
    std::string row = s.RowText(kKeyRow);
    return row.substr(prefix.size() + 1, row.find_last_not_of(' ') - prefix.size());
  }

  TemporaryDirectory directory_;
};

class GlyphScreenTest : public ProbeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GlyphScreenTest, EveryCodeShowsItsGlyphInItsColours) {
  bool truecolour = GetParam();
  auto s = Start(truecolour);
  for (int a = 0; a < 4; ++a) {
    int attribute = kGlyphAttributes[a];
    for (int code = 0; code < 256; ++code) {
      int row = 2 + a * 4 + code / 64;
      int column = 1 + code % 64;
      SCOPED_TRACE("attribute " + std::to_string(attribute) + ", code " + std::to_string(code));
      CellView cell = s->Cell(row, column);
      EXPECT_EQ(Shown(cell), Cp437GlyphUtf8(static_cast<std::uint8_t>(code)));
      EXPECT_EQ(cell.blink, (attribute & 0x80) != 0);
      int background = (attribute >> 4) & 7;
      if (truecolour) {
        EXPECT_EQ(cell.background, kVga[background]);
      } else {
        EXPECT_EQ(cell.backgroundIndex, kAnsiIndex[background]);
      }
      if (IsBlank(code)) continue;  // a blank shows no foreground
      if (truecolour) {
        EXPECT_EQ(cell.foreground, kVga[attribute & 15]);
      } else {
        EXPECT_EQ(cell.foregroundIndex, kAnsiIndex[attribute & 15]);
      }
    }
  }
}

TEST_P(GlyphScreenTest, EveryColourIsTheDosColour) {
  bool truecolour = GetParam();
  auto s = Start(truecolour);
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    CellView foreground = s->Cell(18, 1 + colour);
    CellView blinking = s->Cell(18, 25 + colour);
    if (truecolour) {
      EXPECT_EQ(foreground.foreground, kVga[colour]);
      EXPECT_EQ(blinking.foreground, kVga[colour]);
    } else {
      EXPECT_EQ(foreground.foregroundIndex, kAnsiIndex[colour]);
      EXPECT_EQ(blinking.foregroundIndex, kAnsiIndex[colour]);
    }
    EXPECT_FALSE(foreground.blink);
    EXPECT_TRUE(blinking.blink);
    EXPECT_FALSE(foreground.bold);  // bright colours come from the palette, not from bold
  }
  for (int colour = 0; colour < 8; ++colour) {
    SCOPED_TRACE("background " + std::to_string(colour));
    CellView cell = s->Cell(18, 17 + colour);
    if (truecolour) {
      EXPECT_EQ(cell.background, kVga[colour]);
    } else {
      EXPECT_EQ(cell.backgroundIndex, kAnsiIndex[colour]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, GlyphScreenTest, ::testing::Values(true, false),
                         [](const auto& mode) { return mode.param ? "TrueColour" : "Ansi16"; });

TEST_F(ProbeTest, GlyphsOfControlCodesAreTheFamiliarShapes) {
  auto s = Start(true);
  struct Case {
    int code;
    const char* glyph;
  };
  const Case cases[] = {{0, " "},   {1, "☺"},   {7, "•"},   {13, "♪"},  {27, "←"},
                        {127, "⌂"}, {155, "¢"}, {176, "░"}, {219, "█"}, {255, " "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Shown(s->Cell(2 + c.code / 64, 1 + c.code % 64)), c.glyph);
  }
}

TEST_F(ProbeTest, ControlBytesInTextShowAsGlyphsAndDoNothing) {
  auto s = Start(false);
  EXPECT_EQ(s->RowText(19).substr(0, s->RowText(19).find_last_not_of(' ') + 1),
            "data:←[2J¢31m•←]0;owned•end");
  EXPECT_EQ(s->Cell(19, 1).foregroundIndex, 11);  // yellow (PC 14): the 31m did not apply
  EXPECT_TRUE(s->RowText(1).starts_with("terminal probe"));  // the 2J did not clear
  EXPECT_EQ(s->bells(), 0);
  EXPECT_EQ(s->title(), "");
  EXPECT_EQ(s->output().find('\a'), std::string::npos);
}

TEST_F(ProbeTest, CursorIsAnUnderlineAtTheConsolePosition) {
  auto s = Start(true);
  CursorView cursor = s->Cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.shape, 2);  // underline
  EXPECT_FALSE(cursor.blinking);
  EXPECT_EQ(cursor.row, 21);
  EXPECT_EQ(cursor.column, 1);
  s->Send("M");  // the menu screen hides the cursor
  EXPECT_TRUE(s->WaitFor([&] { return !s->Cursor().visible; }));
}

TEST_F(ProbeTest, KeysArriveAsThePcCodes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string codes;
  };
  const std::vector<Case> cases = {
      {"letter", "a", "97"},
      {"Ctrl+C", "\x03", "3"},
      {"Ctrl+S", "\x13", "19"},
      {"Ctrl+Z", "\x1a", "26"},
      {"Ctrl+backslash", "\x1c", "28"},
      {"Ctrl+R", "\x12", "18"},
      {"Enter", "\r", "13"},
      {"erase key as DEL", "\x7f", "8"},
      {"erase key as BS", "\b", "8"},
      {"Tab", "\t", "9"},
      {"e acute in UTF-8", "é", "130"},
      {"light shade in UTF-8", "░", "176"},
      {"Up", "\x1b[A", "0 72"},
      {"Down", "\x1b[B", "0 80"},
      {"Right", "\x1b[C", "0 77"},
      {"Left", "\x1b[D", "0 75"},
      {"Up, application mode", "\x1bOA", "0 72"},
      {"Left, application mode", "\x1bOD", "0 75"},
      {"Home", "\x1b[H", "0 71"},
      {"Home, application mode", "\x1bOH", "0 71"},
      {"Home, Linux console", "\x1b[1~", "0 71"},
      {"End", "\x1b[F", "0 79"},
      {"End, Linux console", "\x1b[4~", "0 79"},
      {"Page Up", "\x1b[5~", "0 73"},
      {"Page Down", "\x1b[6~", "0 81"},
      {"Insert", "\x1b[2~", "0 82"},
      {"Delete", "\x1b[3~", "0 83"},
      {"F1", "\x1bOP", "0 59"},
      {"F4", "\x1bOS", "0 62"},
      {"F1, Linux console", "\x1b[[A", "0 59"},
      {"F5, Linux console", "\x1b[[E", "0 63"},
      {"F5", "\x1b[15~", "0 63"},
      {"F6", "\x1b[17~", "0 64"},
      {"F10", "\x1b[21~", "0 68"},
      {"F11", "\x1b[23~", "0 133"},
      {"F12", "\x1b[24~", "0 134"},
      {"Ctrl+Right", "\x1b[1;5C", "0 116"},
      {"Alt+Up", "\x1b[1;3A", "0 152"},
      {"Shift+F1", "\x1b[1;2P", "0 84"},
      {"Ctrl+F5", "\x1b[15;5~", "0 98"},
      {"Ctrl+Page Down", "\x1b[6;5~", "0 118"},
      {"Shift+Tab", "\x1b[Z", "0 15"},
      {"Alt+X", "\x1bx", "0 45"},
      {"Alt+Q", "\x1bq", "0 16"},
      {"Ctrl+Space", std::string(1, '\0'), "0 3"},
  };
  auto s = Start(false);
  int count = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodes(*s, count, c.bytes), c.codes) << c.name;
  }
  EXPECT_FALSE(s->exited());  // Ctrl+C, Ctrl+Z and Ctrl+backslash raised no signal
}

// The keys a terminal's description names are read as their keys, whatever the built-in
// table makes of those bytes: a Sun console's function keys, a VT100's F5.
TEST_F(ProbeTest, KeysOfTheTerminalsDescriptionArriveAsThePcCodes) {
  struct Case {
    const char* term;
    std::string bytes;
    std::string codes;
  };
  const Case cases[] = {
      {"sun", "\x1b[224z", "0 59"},
      {"sun", "\x1b[228z", "0 63"},
      {"vt100", "\x1bOt", "0 63"},
      {"vt100", "\x1bOA", "0 72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    std::vector<std::string> environment = TerminalEnvironment(false);
    for (std::string& variable : environment) {
      if (variable.starts_with("TERM=")) variable = std::string("TERM=") + c.term;
    }
    Session s(TERMINAL_PROBE, {}, directory_.path(), environment);
    ASSERT_TRUE(s.WaitFor([&] { return s.RowText(kReadyRow).starts_with("ready"); }))
        << s.ScreenText();
    int count = 0;
    EXPECT_EQ(KeyCodes(s, count, c.bytes), c.codes);
  }
}

TEST_F(ProbeTest, LoneEscapeIsAKeyAfterAMoment) {
  auto s = Start(false);
  int count = 0;
  EXPECT_EQ(KeyCodes(*s, count, "\x1b"), "27");
  EXPECT_EQ(KeyCodes(*s, count, "\x1b"), "27");
}

TEST_F(ProbeTest, UnknownSequencesAreDroppedWhole) {
  auto s = Start(false);
  int count = 0;
  const char* unknown[] = {"\x1b[99~", "\x1b[I", "\x1b[1;5X", "\x1b[?1;2c", "\x1bOx"};
  for (const char* bytes : unknown) {
    SCOPED_TRACE(bytes + 1);
    // The next key to arrive is the letter sent after the sequence, nothing of the sequence.
    EXPECT_EQ(KeyCodes(*s, count, std::string(bytes) + "k"), "107");
  }
}

TEST_F(ProbeTest, TooSmallATerminalShowsANoticeAndTheScreenComesBack) {
  auto s = Start(true);
  s->Resize(20, 60);
  ASSERT_TRUE(s->WaitForText("80 x 24")) << s->ScreenText();
  EXPECT_EQ(s->ScreenText().find("terminal probe"), std::string::npos);
  // A key typed under the notice reaches the program once the terminal is large enough.
  s->Send("x");
  s->Resize(25, 80);
  ASSERT_TRUE(s->WaitFor([&] { return s->RowText(kKeyRow).starts_with("key 1: 120"); }))
      << s->ScreenText();
  EXPECT_TRUE(s->RowText(1).starts_with("terminal probe"));
  EXPECT_EQ(s->ScreenText().find("80 x 24"), std::string::npos);
  for (int code = 0; code < 256; ++code) {
    ASSERT_EQ(Shown(s->Cell(2 + code / 64, 1 + code % 64)),
              Cp437GlyphUtf8(static_cast<std::uint8_t>(code)))
        << code;
  }
  EXPECT_EQ(s->Cell(2, 1).background, kVga[0]);
  EXPECT_EQ(s->Cell(6, 1).background, kVga[1]);
  EXPECT_TRUE(s->Cursor().visible);
  EXPECT_EQ(s->Cursor().row, 21);
}

// A terminal that tells no size (0 x 0) is taken as 80 x 25, not as one too small.
TEST_F(ProbeTest, ATerminalOfNoSizeRunsAtEightyByTwentyFive) {
  auto s = Start(true);
  s->ReportSize(0, 0);
  EXPECT_FALSE(s->WaitForText("80 x 24", 700ms)) << s->ScreenText();
  EXPECT_TRUE(s->RowText(1).starts_with("terminal probe")) << s->ScreenText();
  int count = 0;
  EXPECT_EQ(KeyCodes(*s, count, "x"), "120");
}

TEST_F(ProbeTest, UnderTheTooSmallNoticeKeysWaitUntilTheScreenCanBeSeen) {
  auto s = Start(true);
  s->Resize(20, 60);
  ASSERT_TRUE(s->WaitForText("80 x 24")) << s->ScreenText();
  // Q ends the probe; typed under the notice it must wait for the screen to come back.
  s->Send("Q");
  EXPECT_FALSE(s->WaitForExit(500ms));
  s->Resize(25, 80);
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_EQ(s->ExitCode(), 0);
}

TEST_F(ProbeTest, ALargerTerminalShowsTheBorderColourAround) {
  auto s = Start(true);
  s->Resize(30, 100);
  ASSERT_TRUE(s->WaitFor([&] { return s->Cell(28, 50).background == kVga[2]; })) << s->ScreenText();
  // The redraw may reach the emulator in pieces: it is whole once nothing more arrives.
  std::size_t size = 0;
  s->WaitFor(
      [&] {
        bool still = s->output().size() == size;
        size = s->output().size();
        return still && s->RowText(1).starts_with("terminal probe");
      },
      2s);
  for (int row : {1, 12, 25}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(s->Cell(row, 81).background, kVga[2]);
    EXPECT_EQ(s->Cell(row, 100).background, kVga[2]);
  }
  EXPECT_EQ(s->Cell(26, 1).background, kVga[2]);
  EXPECT_EQ(s->Cell(30, 100).background, kVga[2]);
  EXPECT_TRUE(s->RowText(1).starts_with("terminal probe"));
  EXPECT_EQ(s->Cell(6, 1).background, kVga[1]);
}

TEST_F(ProbeTest, NormalEndRestoresTheTerminalAndLeavesTheScreen) {
  auto s = Start(false);
  EXPECT_FALSE(SameSettings(s->CurrentSettings(), s->initialSettings()));
  termios raw = s->CurrentSettings();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
  s->Send("Q");
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_EQ(s->ExitCode(), 0);
  EXPECT_TRUE(SameSettings(s->CurrentSettings(), s->initialSettings()));
  EXPECT_TRUE(s->RowText(1).starts_with("terminal probe"));
  EXPECT_TRUE(s->RowText(kReadyRow).starts_with("ready"));
  // The prompt follows on the line below the last one written, in plain colours.
  CursorView cursor = s->Cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, kReadyRow + 1);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_EQ(LastColourChange(s->output()), "\x1b[0m");
}

// A read of the keys can fail for a moment: a signal came in it, or another program that
// shares the terminal left it non-blocking. The key is then read on the next try; any other
// failure is the terminal gone, and ends the run with the terminal restored.
TEST_F(ProbeTest, AReadThatFailsForAMomentIsTriedAgainAndAnyOtherEndsTheRun) {
  struct Case {
    const char* error;
    bool triedAgain;
  };
  for (Case c : {Case{"EINTR", true}, Case{"EAGAIN", true}, Case{"EIO", false}}) {
    SCOPED_TRACE(c.error);
    auto s = Start(false, 25, 80, {c.error});
    int count = 0;
    if (c.triedAgain) {
      EXPECT_EQ(KeyCodes(*s, count, "x"), "120") << s->ScreenText();
      EXPECT_EQ(KeyCodes(*s, count, "y"), "121");
      s->Send("Q");
      ASSERT_TRUE(s->WaitForExit());
      EXPECT_EQ(s->ExitCode(), 0);
    } else {
      s->Send("x");
      ASSERT_TRUE(s->WaitForExit()) << s->ScreenText();
      EXPECT_EQ(s->ExitCode(), 3);
      EXPECT_NE(s->output().find("error 57: the terminal has gone away"), std::string::npos)
          << s->output();
      EXPECT_TRUE(SameSettings(s->CurrentSettings(), s->initialSettings()));
    }
  }
}

class SignalTest : public ProbeTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, SignalFromOutsideRestoresTheTerminalAndDrainsKeys) {
  int signalNumber = GetParam();
  auto s = Start(false);
  int count = 0;
  KeyCodes(*s, count, "Z");
  ASSERT_TRUE(s->WaitForText("sleeping"));
  s->Send("abc");
  ASSERT_TRUE(s->WaitFor([&] { return s->UnreadInput() == 3; }));
  s->Signal(signalNumber);
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_EQ(s->ExitSignal(), signalNumber);  // ended as the signal ends a program
  EXPECT_TRUE(SameSettings(s->CurrentSettings(), s->initialSettings()));
  EXPECT_EQ(s->UnreadInput(), 0);  // the keys in flight never reach the shell
  // The screen stays as it was; the prompt follows on a line below the 25 rows (here, the
  // terminal being 25 rows high, everything moved up by one).
  EXPECT_TRUE(s->RowText(kReadyRow - 1).starts_with("ready")) << s->ScreenText();
  CursorView cursor = s->Cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.column, 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT,
                                           SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,
                                           SIGVTALRM, SIGPROF),
                         [](const auto& signal) {
                           return std::string(sigabbrev_np(signal.param));
                         });

class StopTest : public ProbeTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopTest, AStopRestoresTheTerminalAndTheContinueRedrawsInRawMode) {
  auto s = std::make_unique<Session>(TERMINAL_PROBE, std::vector<std::string>{}, directory_.path(),
                                     TerminalEnvironment(false), 25, 80, /*asShellJob=*/true);
  ASSERT_TRUE(s->WaitFor([&] { return s->RowText(kReadyRow).starts_with("ready"); }))
      << s->ScreenText();
  s->Signal(GetParam());
  ASSERT_TRUE(s->WaitFor([&] { return s->Stopped(); })) << "the program did not stop";
  EXPECT_TRUE(SameSettings(s->CurrentSettings(), s->initialSettings()));
  // The cursor shown, and the shell's prompt below the 25 rows, moving the screen up by one.
  EXPECT_TRUE(s->WaitFor([&] {
    return s->Cursor().visible && s->RowText(kReadyRow - 1).starts_with("ready");
  })) << s->ScreenText();

  s->Signal(SIGCONT);
  ASSERT_TRUE(s->WaitFor([&] {
    return s->RowText(kReadyRow).starts_with("ready") &&
           s->RowText(1).starts_with("terminal probe");
  })) << "the screen was not drawn anew:\n"
      << s->ScreenText();
  EXPECT_FALSE(SameSettings(s->CurrentSettings(), s->initialSettings()));
  EXPECT_EQ(s->CurrentSettings().c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(Shown(s->Cell(2 + 176 / 64, 1 + 176 % 64)), "░");
  for (int a = 0; a < 4; ++a) {  // the colours too, though the stop reset the terminal's
    EXPECT_EQ(s->Cell(2 + a * 4, 64).backgroundIndex, kAnsiIndex[(kGlyphAttributes[a] >> 4) & 7]);
  }
  EXPECT_EQ(s->Cell(18, 20).backgroundIndex, kAnsiIndex[3]);
  int count = 0;
  EXPECT_EQ(KeyCodes(*s, count, "a"), "97");  // a key, without Enter and without an echo
  s->Send("Q");
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_EQ(s->ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const auto& signal) {
                           return std::string(sigabbrev_np(signal.param));
                         });

// Stopped, sent on in the background (bg), stopped there as it looks for a key the shell
// then reads, and brought back (fg): the screen is drawn anew at once, without a key.
TEST_F(ProbeTest, BroughtBackFromTheBackgroundItRedrawsWithoutWaitingForAKey) {
  auto s = std::make_unique<Session>(TERMINAL_PROBE, std::vector<std::string>{}, directory_.path(),
                                     TerminalEnvironment(false), 25, 80, /*asShellJob=*/true);
  ASSERT_TRUE(s->WaitFor([&] { return s->RowText(kReadyRow).starts_with("ready"); }))
      << s->ScreenText();
  s->Signal(SIGTSTP);
  ASSERT_TRUE(s->WaitFor([&] { return s->Stopped(); })) << "the program did not stop";
  ASSERT_TRUE(s->MoveJob(false));
  s->Signal(SIGCONT);
  ASSERT_TRUE(s->WaitFor([&] { return !s->Stopped(); }));
  s->Send("ls\r");  // typed at the shell's prompt
  ASSERT_TRUE(s->WaitFor([&] { return s->Stopped(); })) << "a key look in the background";
  s->DiscardUnreadInput();
  EXPECT_TRUE(SameSettings(s->CurrentSettings(), s->initialSettings()));

  ASSERT_TRUE(s->MoveJob(true));
  s->Signal(SIGCONT);
  EXPECT_TRUE(s->WaitFor([&] {
    return s->RowText(kReadyRow).starts_with("ready") &&
           s->RowText(1).starts_with("terminal probe");
  })) << "the screen was not drawn anew:\n"
      << s->ScreenText();
  EXPECT_EQ(s->CurrentSettings().c_lflag & (ECHO | ICANON | ISIG), 0u);
  s->Send("Q");
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_EQ(s->ExitCode(), 0);
}

TEST(NotATerminalTest, RefusedWithOneLineAndCode2) {
  PlainRun run = RunWithoutTerminal(TERMINAL_PROBE, {}, TerminalEnvironment(false));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("must be a terminal"), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);  // nothing sent to a terminal
}

}  // namespace
}  // namespace wordview::e2e
