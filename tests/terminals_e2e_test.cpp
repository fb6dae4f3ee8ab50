// wordview in the terminals and locales people have: inside GNU screen (a terminal without
// background-colour erase), in the C locale (line drawing through the alternate character
// set), under a TERM without description, and refused where the cursor cannot be moved.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr char kScreen[] = "/usr/bin/screen";

std::vector<std::string> Environment(const std::string& term, const std::string& lang) {
  std::vector<std::string> environment = {"TERM=" + term, "LANG=" + lang,
                                          "PATH=/usr/local/bin:/usr/bin:/bin"};
  if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
  return environment;
}

struct ShownScreen {
  std::vector<CellView> cells;
  const CellView& At(int row, int column) const { return cells[(row - 1) * 80 + column - 1]; }
};

ShownScreen Capture(const Session& s) {
  ShownScreen screen;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) screen.cells.push_back(s.Cell(row, column));
  }
  return screen;
}

// Waits until nothing more has arrived for a moment: a program between wordview and the
// terminal (GNU screen) passes the screen on after wordview has written it.
void Settle(Session& s) {
  std::size_t size = s.output().size();
  for (int quiet = 0; quiet < 3;) {
    s.WaitFor([] { return false; }, 100ms);
    quiet = s.output().size() == size ? quiet + 1 : 0;
    size = s.output().size();
  }
}

std::string Glyph(const CellView& cell) {
  return cell.text.empty() ? " " : cell.text;
}

class TerminalsTest : public ::testing::Test {
 protected:
  void SetUp() override { demo_.WriteHandOff(HandOffBlock(0, 0, 1)); }

  // The glossary menu and the main menu as wordview shows them in `s`, where `program` is
  // wordview's process; wordview is left at the main menu.
  std::vector<ShownScreen> TwoMenus(Session& s, pid_t program) {
    std::vector<ShownScreen> screens;
    EXPECT_TRUE(s.WaitForText("Glossary of computing and typography", 15s)) << s.ScreenText();
    EXPECT_TRUE(WaitUntilReadingKey(s, 5s, program));
    Settle(s);
    screens.push_back(Capture(s));
    s.Send("4");
    EXPECT_TRUE(s.WaitForText("main menu")) << s.ScreenText();
    EXPECT_TRUE(WaitUntilReadingKey(s, 5s, program));
    Settle(s);
    screens.push_back(Capture(s));
    return screens;
  }

  DemoCopy demo_;
};

// GNU screen's description has no background-colour erase: every blank cell of a menu must
// still show its background, as it does in a terminal that has it.
TEST_F(TerminalsTest, InsideGnuScreenEveryMenuBackgroundCellShowsItsColour) {
  struct stat info {};
  if (stat(kScreen, &info) != 0) GTEST_SKIP() << "GNU screen is not installed (" << kScreen << ")";
  std::vector<ShownScreen> direct;
  {
    Session s(WORDVIEW_BINARY, {}, demo_.path(), Environment("xterm-256color", "C.UTF-8"));
    direct = TwoMenus(s, s.pid());
    s.Send("5");
    ASSERT_TRUE(s.WaitForExit(10s));
  }
  // Run from a terminal that has 24-bit colour, screen keeps its COLORTERM, but shows none.
  for (const char* colorterm : {"", "truecolor"}) {
    SCOPED_TRACE(std::string("COLORTERM=") + colorterm);
    TemporaryDirectory sockets;
    chmod(sockets.path().c_str(), 0700);
    std::vector<std::string> environment = Environment("xterm-256color", "C.UTF-8");
    environment.push_back("SCREENDIR=" + sockets.path());
    if (*colorterm != '\0') environment.push_back(std::string("COLORTERM=") + colorterm);
    Session s(kScreen, {"-q", "-S", "wordview-e2e", WORDVIEW_BINARY}, demo_.path(), environment);
    pid_t wordview = FindDescendant(s, s.pid(), "wordview", 15s);
    ASSERT_NE(wordview, 0) << s.ScreenText();
    std::vector<ShownScreen> inside = TwoMenus(s, wordview);
    s.Send("5");
    bool ended = s.WaitForExit(10s);
    if (!ended) {
      std::string quit = "SCREENDIR=" + sockets.path() + " " + kScreen + " -S wordview-e2e -X quit";
      EXPECT_EQ(std::system(quit.c_str()), 0);
    }
    EXPECT_TRUE(ended) << s.ScreenText();

    const char* names[] = {"glossary menu", "main menu"};
    for (std::size_t screen = 0; screen < direct.size(); ++screen) {
      SCOPED_TRACE(names[screen]);
      int coloured = 0;
      for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
          const CellView& want = direct[screen].At(row, column);
          const CellView& got = inside[screen].At(row, column);
          ASSERT_EQ(Glyph(got), Glyph(want)) << "row " << row << " column " << column;
          ASSERT_EQ(got.background, want.background) << "row " << row << " column " << column;
          if (!want.defaultBackground) ++coloured;
        }
      }
      EXPECT_EQ(coloured, 25 * 80) << "every cell of a menu has a background of its own";
    }
  }
}

// Outside UTF-8 no byte above 127 reaches the terminal; the boxes are drawn with the
// terminal's line-drawing set, in the same places.
TEST_F(TerminalsTest, InTheCLocaleBoxesComeFromTheAlternateCharacterSet) {
  std::vector<ShownScreen> utf8;
  {
    Session s(WORDVIEW_BINARY, {}, demo_.path(), Environment("xterm-256color", "C.UTF-8"));
    utf8 = TwoMenus(s, s.pid());
    s.Send("5");
    ASSERT_TRUE(s.WaitForExit(10s));
  }
  Session s(WORDVIEW_BINARY, {}, demo_.path(), Environment("xterm-256color", "C"));
  std::vector<ShownScreen> plain = TwoMenus(s, s.pid());
  s.Send("5");
  ASSERT_TRUE(s.WaitForExit(10s));
  for (unsigned char byte : s.output()) ASSERT_LT(byte, 0x80) << "a byte outside ASCII";
  int pieces = 0;
  for (std::size_t screen = 0; screen < utf8.size(); ++screen) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        std::string want = Glyph(utf8[screen].At(row, column));
        std::string got = Glyph(plain[screen].At(row, column));
        SCOPED_TRACE("screen " + std::to_string(screen) + " row " + std::to_string(row) +
                     " column " + std::to_string(column));
        // U+2500 to U+257F, the box pieces, are E2 94 80 to E2 95 BF in UTF-8.
        bool boxPiece =
            want.size() == 3 && want[0] == '\xE2' && (want[1] == '\x94' || want[1] == '\x95');
        if (boxPiece) {
          ++pieces;
          EXPECT_TRUE(got.size() == 3 && got[0] == '\xE2' && (got[1] == '\x94' || got[1] == '\x95'))
              << got;
        } else if (want.size() == 1) {
          EXPECT_EQ(got, want);
        }
      }
    }
  }
  EXPECT_GT(pieces, 100);
}

// A TERM the database does not know runs on the built-in profile, and says so once the
// terminal is back.
TEST_F(TerminalsTest, AnUnknownTermRunsOnTheBuiltInProfileAndSaysSoAfterwards) {
  Session s(WORDVIEW_BINARY, {}, demo_.path(), Environment("no-such-terminal", "C.UTF-8"));
  std::vector<ShownScreen> screens = TwoMenus(s, s.pid());
  EXPECT_EQ(screens[0].At(1, 1).backgroundIndex, 4);  // blue, of the 16 ANSI colours
  s.Send("5");
  ASSERT_TRUE(s.WaitForExit(10s));
  EXPECT_EQ(s.ExitCode(), 0);
  std::size_t note = s.output().find("TERM=no-such-terminal has no terminfo description");
  ASSERT_NE(note, std::string::npos) << s.ScreenText();
  EXPECT_GT(note, s.output().rfind("\x1b[?25h")) << "the note follows the restored terminal";
}

// --colours and WORDVIEW_COLOURS choose the depth whatever the description says; a depth
// that does not exist is refused before the screen is touched.
TEST_F(TerminalsTest, TheColourDepthCanBeChosen) {
  struct Case {
    const char* term;
    std::vector<std::string> args;
    const char* variable;  // WORDVIEW_COLOURS, or null
    int blueIndex;         // the palette index of the blue screen, -1 for 24-bit colour
    bool brightInBold;
  };
  const Case cases[] = {
      {"xterm-256color", {"--colours", "8"}, nullptr, 4, true},
      {"xterm-16color", {}, "256", 19, false},
      {"xterm", {"--colours=truecolor"}, nullptr, -1, false},
      {"xterm-256color", {"--colours=16"}, "8", 4, false},  // the option wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) +
                 (c.variable ? std::string(" WORDVIEW_COLOURS=") + c.variable : ""));
    std::vector<std::string> environment = Environment(c.term, "C.UTF-8");
    if (c.variable != nullptr) environment.push_back(std::string("WORDVIEW_COLOURS=") + c.variable);
    Session s(WORDVIEW_BINARY, c.args, demo_.path(), environment);
    std::vector<ShownScreen> screens = TwoMenus(s, s.pid());
    const CellView& corner = screens[0].At(1, 1);
    EXPECT_EQ(corner.backgroundIndex, c.blueIndex);
    if (c.blueIndex < 0) {
      EXPECT_EQ(corner.background, vga::kBlue);
    }
    int bold = 0;
    for (const CellView& cell : screens[0].cells) {
      if (cell.bold) ++bold;
      if (c.brightInBold) {
        EXPECT_LT(cell.foregroundIndex, 8);
      }
    }
    EXPECT_EQ(bold > 0, c.brightInBold);
    s.Send("5");
    ASSERT_TRUE(s.WaitForExit(10s));
  }
  Session s(WORDVIEW_BINARY, {"--colours", "12"}, demo_.path(),
            Environment("xterm-256color", "C.UTF-8"));
  ASSERT_TRUE(s.WaitForExit(10s));
  EXPECT_EQ(s.ExitCode(), 2);
  EXPECT_TRUE(
      s.output().starts_with("wordview: colour depth '12' is not auto, truecolor, 256, 16 or 8"))
      << s.output();
  EXPECT_EQ(s.output().find('\x1b'), std::string::npos);
}

// The cursor's shape goes where the description has Ss, or where the user asks for it: a
// terminal that does not know the sequence would print part of it.
TEST_F(TerminalsTest, TheCursorShapeGoesWhereTheDescriptionHasItOrTheUserAsks) {
  struct Case {
    const char* term;
    std::vector<std::string> args;
    const char* variable;  // WORDVIEW_CURSOR_SHAPE, or null
    bool shapeSent;
  };
  const Case cases[] = {
      {"xterm-256color", {}, nullptr, true},
      {"linux", {}, nullptr, false},
      {"screen", {}, nullptr, false},
      {"no-such-terminal", {}, nullptr, false},
      {"linux", {"--cursor-shape"}, nullptr, true},
      {"no-such-terminal", {}, "1", true},
      {"xterm-256color", {}, "0", true},  // 0 leaves it to the description
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.args.empty() ? "" : " " + c.args[0]) +
                 (c.variable ? std::string(" WORDVIEW_CURSOR_SHAPE=") + c.variable : ""));
    std::vector<std::string> environment = Environment(c.term, "C.UTF-8");
    if (c.variable != nullptr) {
      environment.push_back(std::string("WORDVIEW_CURSOR_SHAPE=") + c.variable);
    }
    Session s(WORDVIEW_BINARY, c.args, demo_.path(), environment);
    TwoMenus(s, s.pid());
    s.Send("5");
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(s.output().find("\x1b[4 q") != std::string::npos, c.shapeSent);
  }
}

// Where the cursor cannot be moved, nothing is drawn: one line names TERM, exit code 2.
TEST_F(TerminalsTest, ATerminalThatCannotMoveItsCursorIsRefusedUntouched) {
  struct Case {
    const char* term;  // null: unset
    const char* message;
  };
  const Case cases[] = {
      {"dumb", "wordview: the terminal TERM=dumb cannot move its cursor"},
      {"lpr", "wordview: the terminal TERM=lpr cannot move its cursor"},
      // A cursor addressed another way than the ANSI one the screen is drawn with.
      {"vt52", "wordview: the terminal TERM=vt52 cannot move its cursor"},
      {nullptr, "wordview: TERM is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "unset");
    std::vector<std::string> environment = Environment(c.term ? c.term : "", "C.UTF-8");
    if (c.term == nullptr) environment.erase(environment.begin());
    Session s(WORDVIEW_BINARY, {}, demo_.path(), environment);
    ASSERT_TRUE(s.WaitForExit(10s));
    EXPECT_EQ(s.ExitCode(), 2);
    EXPECT_TRUE(s.output().starts_with(c.message)) << s.output();
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << "the screen was touched";
    EXPECT_EQ(std::count(s.output().begin(), s.output().end(), '\n'), 1) << s.output();
  }
}

}  // namespace
}  // namespace wordview::e2e
