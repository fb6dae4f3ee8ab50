#include "platform/terminal/painter.h"

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/terminal/terminal_profile.h"
#include "testing/terminal_emulator.h"

namespace wordview {
namespace {

// The terminal emulator that takes the painter's bytes, to check what they draw.
using Emulator = TerminalEmulator;

// Makes the first row of a 1 x 17 emulator show the 16 ANSI backgrounds, to compare with.
void ShowAnsiPalette(Emulator& palette) {
  std::string cells;
  for (int i = 0; i < 8; ++i) cells += "\x1b[" + std::to_string(40 + i) + "m ";
  for (int i = 0; i < 8; ++i) cells += "\x1b[" + std::to_string(100 + i) + "m ";
  palette.Take(cells);
}

Rgb ToRgb(const VTermColor& colour) {
  return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

// The colour the emulator shows for a PC colour in `mode`; the palette fixture's cells give
// the 16 ANSI colours as the emulator has them.
Rgb Expected(ColourMode mode, int colour, const Emulator& palette) {
  switch (mode) {
    case ColourMode::kTrueColour:
      return VgaColour(colour);
    case ColourMode::k256: {
      // The emulator's own 256-colour palette, which need not be xterm's.
      static const Emulator* const entries = [] {
        auto* emulator = new Emulator(1, 256);
        std::string cells;
        for (int n = 0; n < 256; ++n) cells += "\x1b[48;5;" + std::to_string(n) + "m ";
        emulator->Take(cells);
        return emulator;
      }();
      return ToRgb(entries->Cell(1, 1 + Palette256Colour(colour)).bg);
    }
    case ColourMode::kAnsi8:
      return ToRgb(palette.Cell(1, 1 + (AnsiColour(colour) & 7)).bg);
    case ColourMode::kAnsi16:
    case ColourMode::kMonochrome:
      break;
  }
  return ToRgb(palette.Cell(1, 1 + AnsiColour(colour)).bg);
}

// Checks that the emulator shows every cell of the frame: its glyph (as `encoder` sends
// it), its background, its foreground (unless blank) and its blinking (where the terminal
// blinks). Without colour, reverse video stands for a light background.
void ExpectShows(const Emulator& emulator, const ScreenSnapshot& frame, ColourMode mode,
                 const Emulator& palette, bool blinks = true, int rows = kScreenRows) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ScreenCell wanted = frame.At(row, column);
      VTermScreenCell cell = emulator.Cell(row, column);
      std::string glyph;
      if (cell.chars[0] == 0) {
        glyph = " ";
      } else {
        AppendUtf8(glyph, cell.chars[0]);
      }
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
      ASSERT_EQ(glyph, Cp437GlyphUtf8(wanted.character));
      int bg = (wanted.attribute >> 4) & 7;
      int fg = wanted.attribute & 15;
      bool blank = wanted.character == ' ' || wanted.character == 0 || wanted.character == 255;
      if (mode == ColourMode::kMonochrome) {
        ASSERT_EQ(cell.attrs.reverse != 0,
                  LookOf(mode, wanted.attribute, true, blank).reverse == 1);
        continue;
      }
      ASSERT_EQ(ToRgb(cell.bg), Expected(mode, bg, palette));
      if (!blank) {
        if (blinks) {
          ASSERT_EQ(cell.attrs.blink, (wanted.attribute >> 7) != 0);
        }
        ASSERT_EQ(ToRgb(cell.fg), Expected(mode, fg, palette));
        if (mode == ColourMode::kAnsi8) {
          ASSERT_EQ(cell.attrs.bold != 0, (fg & 8) != 0);
        }
      }
    }
  }
}

// Changes a frame as the program might between two flushes; every fifth round the painter
// forgets the terminal, as after a resize.
void ChangeAtRandom(ScreenSnapshot& frame, Painter& painter, std::mt19937& random, int round) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  switch (round % 5) {
    case 0: {  // a cleared screen in one colour with text on it
      auto attribute = static_cast<std::uint8_t>(pick(256));
      frame.cells.fill(ScreenCell{' ', attribute});
      for (int i = 0; i < 200; ++i) {
        frame.cells[pick(2000)] = {static_cast<std::uint8_t>(pick(256)), attribute};
      }
      break;
    }
    case 1:  // scattered cells of any code and attribute
      for (int i = 0; i < 60; ++i) {
        frame.cells[pick(2000)] = {static_cast<std::uint8_t>(pick(256)),
                                   static_cast<std::uint8_t>(pick(256))};
      }
      break;
    case 2: {  // one row rewritten, with a run of blanks to its end
      int row = 1 + pick(25);
      auto attribute = static_cast<std::uint8_t>(pick(256));
      int blanksFrom = 1 + pick(80);
      for (int c = 1; c <= 80; ++c) {
        auto character = static_cast<std::uint8_t>(c >= blanksFrom ? ' ' : pick(256));
        frame.At(row, c) = {character, attribute};
      }
      break;
    }
    case 3:  // every cell different
      for (auto& cell : frame.cells) {
        cell = {static_cast<std::uint8_t>(pick(256)), static_cast<std::uint8_t>(pick(256))};
      }
      break;
    case 4:  // forgotten, as after a resize
      painter.Invalidate();
      break;
  }
  frame.cursorShown = pick(2) == 0;
  frame.visibleCursor = {1 + pick(25), 1 + pick(81)};
}

// The palette fixture's first row shows the 16 ANSI backgrounds, to compare with.
class PainterTest : public ::testing::TestWithParam<ColourMode> {
 protected:
  void SetUp() override { ShowAnsiPalette(palette_); }
  Emulator palette_{1, 17};
};

TEST_P(PainterTest, RandomScreensAreDrawnExactly) {
  ColourMode mode = GetParam();
  for (auto [rows, columns] : {std::pair{25, 80}, std::pair{30, 100}}) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
    Emulator emulator(rows, columns);
    Painter painter(mode);
    ScreenSnapshot frame;
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ChangeAtRandom(frame, painter, random, round);
      std::string out;
      painter.Paint(frame, rows, columns, out);
      emulator.Take(out);
      ExpectShows(emulator, frame, mode, palette_);
      EXPECT_EQ(emulator.bells, 0);
      EXPECT_EQ(emulator.cursorVisible, frame.cursorShown);
      if (frame.cursorShown) {
        ScreenPosition expected = frame.visibleCursor;
        if (expected.column > columns) expected.column = columns;
        EXPECT_EQ(emulator.Cursor(), expected);
      }
    }
  }
}

// A terminal of 24 rows shows the frame's first 24, whatever scrolls by one row came between
// two frames: the painter's record of the terminal moves with its rows, and nothing is ever
// drawn below row 24 (it would scroll the terminal).
TEST_P(PainterTest, ATerminalOf24RowsIsDrawnExactlyAcrossScrolls) {
  ColourMode mode = GetParam();
  for (int columns : {80, 100}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    Emulator emulator(24, columns);
    Painter painter(mode);
    ASSERT_TRUE(painter.CanScroll());
    ScreenSnapshot frame;
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ChangeAtRandom(frame, painter, random, round);
      if (frame.visibleCursor.row > 24) frame.visibleCursor.row = 24;
      std::string out;
      if (round % 3 != 0) painter.ScrollOneRow(round % 3 == 1, 24, out);
      painter.Paint(frame, 24, columns, out);
      emulator.Take(out);
      ExpectShows(emulator, frame, mode, palette_, true, 24);
      if (frame.cursorShown) {
        ScreenPosition expected = frame.visibleCursor;
        if (expected.column > columns) expected.column = columns;
        EXPECT_EQ(emulator.Cursor(), expected);
      }
    }
  }
}

// A view moved by one row over a full screen costs less scrolled than drawn anew.
TEST_P(PainterTest, MovingTheViewByOneRowIsCheaperScrolled) {
  ScreenSnapshot screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.At(row, column) = {static_cast<std::uint8_t>('A' + (row + column) % 26),
                                static_cast<std::uint8_t>(0x10 + row % 7)};
    }
  }
  auto rowsFrom = [&screen](int top) {
    ScreenSnapshot view = screen;
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        view.At(row, column) = screen.At(row + top - 1, column);
      }
    }
    return view;
  };
  for (bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    Emulator emulator(24, 80);
    Painter painter(GetParam());
    std::string out;
    painter.Paint(rowsFrom(up ? 1 : 2), 24, 80, out);
    emulator.Take(out);
    Painter drawn = painter;
    std::string drawnOut;
    drawn.Paint(rowsFrom(up ? 2 : 1), 24, 80, drawnOut);
    std::string scrolledOut;
    painter.ScrollOneRow(up, 24, scrolledOut);
    painter.Paint(rowsFrom(up ? 2 : 1), 24, 80, scrolledOut);
    EXPECT_LT(scrolledOut.size() * 4, drawnOut.size());
    emulator.Take(scrolledOut);
    ExpectShows(emulator, rowsFrom(up ? 2 : 1), GetParam(), palette_, true, 24);
  }
}

TEST_P(PainterTest, AnUnchangedFrameCostsNothing) {
  Painter painter(GetParam());
  ScreenSnapshot frame;
  frame.At(3, 4) = {'x', 0x1E};
  frame.cursorShown = true;
  std::string first;
  painter.Paint(frame, 25, 80, first);
  EXPECT_FALSE(first.empty());
  std::string second;
  painter.Paint(frame, 25, 80, second);
  EXPECT_EQ(second, "");
}

TEST_P(PainterTest, OneChangedLineCostsItsGlyphsAndFewMore) {
  Painter painter(GetParam());
  ScreenSnapshot frame;
  frame.cells.fill({' ', 0x1F});
  std::string out;
  painter.Paint(frame, 25, 80, out);
  std::string text = "A line of text that has changed: \xC4\xC4\xC4 and more.";
  std::size_t glyphBytes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.At(12, 5 + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), 0x1E};
    glyphBytes += Cp437GlyphUtf8(static_cast<std::uint8_t>(text[i])).size();
  }
  out.clear();
  painter.Paint(frame, 25, 80, out);
  // A move and one colour change.
  EXPECT_LE(out.size(), glyphBytes + 30) << out;
}

TEST_P(PainterTest, ACellNextToTheLastWrittenNeedsNoMove) {
  Painter painter(GetParam());
  ScreenSnapshot frame;
  std::string out;
  painter.Paint(frame, 25, 80, out);
  frame.At(5, 10) = {'a', 7};
  frame.At(5, 12) = {'b', 7};
  out.clear();
  painter.Paint(frame, 25, 80, out);
  // Column 11 is written again rather than jumped over: "a", " ", "b" after the move.
  EXPECT_TRUE(out.ends_with("a b")) << out;
  frame.At(6, 1) = {'c', 7};
  frame.At(5, 10) = {'d', 7};
  out.clear();
  painter.Paint(frame, 25, 80, out);
  EXPECT_NE(out.find("d"), std::string::npos);
  EXPECT_LE(out.size(), 20u) << out;
}

TEST_P(PainterTest, ANewScreenCostsLittleMoreThanWhatItShows) {
  ColourMode mode = GetParam();
  Emulator emulator(25, 80);
  Painter painter(mode);
  ScreenSnapshot frame;
  std::mt19937 random(3);
  for (auto& cell : frame.cells) {
    cell = {static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256)};
  }
  std::string out;
  painter.Paint(frame, 25, 80, out);
  emulator.Take(out);
  // Cleared in blue, with one line of text: every cell changes, few show anything.
  frame.cells.fill({' ', 0x1F});
  std::string text = "A new screen with one line on it";
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.At(10, 20 + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), 0x1E};
  }
  out.clear();
  painter.Paint(frame, 25, 80, out);
  emulator.Take(out);
  ExpectShows(emulator, frame, mode, palette_);
  EXPECT_LE(out.size(), text.size() + 80) << out;
}

TEST_P(PainterTest, TheSidesOfABoxAreDrawnDownwards) {
  ColourMode mode = GetParam();
  Emulator emulator(25, 80);
  Painter painter(mode);
  ScreenSnapshot frame;
  std::string out;
  painter.Paint(frame, 25, 80, out);
  emulator.Take(out);
  for (int row = 5; row <= 14; ++row) {
    frame.At(row, 20) = {0xBA, 0x0E};
    frame.At(row, 60) = {0xBA, 0x0E};
  }
  out.clear();
  painter.Paint(frame, 25, 80, out);
  emulator.Take(out);
  ExpectShows(emulator, frame, mode, palette_);
  // 20 glyphs of 3 bytes; each next one a line feed and a backspace away (or a line up and
  // a backspace), a jump to each side, one colour change. Row by row it would be a long
  // move for every glyph.
  EXPECT_LE(out.size(), 60u + 9 * 2 + 9 * 4 + 2 * 8 + 20) << out;
}

TEST_P(PainterTest, AForgottenTerminalGetsItsCursorBack) {
  Emulator emulator(25, 80);
  Painter painter(GetParam());
  ScreenSnapshot frame;
  frame.cursorShown = true;
  frame.visibleCursor = {4, 7};
  std::string out;
  painter.Paint(frame, 25, 80, out);
  emulator.Take(out);
  ASSERT_TRUE(emulator.cursorVisible);
  // Something else took the terminal meanwhile (the notice of a terminal too small).
  emulator.Take("\x1b[?25l\x1b[2J\x1b[H notice");
  painter.Invalidate();
  out.clear();
  painter.Paint(frame, 25, 80, out);
  emulator.Take(out);
  EXPECT_TRUE(emulator.cursorVisible);
  EXPECT_EQ(emulator.Cursor(), (ScreenPosition{4, 7}));
  EXPECT_EQ(emulator.Cell(1, 2).chars[0], 0u);  // the notice is gone
}

// Frames painted one after the other on a blank screen of one colour, each drawn exactly:
// cells the painter wrote again only to move the cursor still count as showing their glyphs,
// and blanks painted up to the last column leave the cursor in that column.
TEST_P(PainterTest, FramesInSequenceAreDrawnExactly) {
  using Cells = std::vector<std::tuple<int, int, char>>;  // row, column, character
  struct Case {
    const char* name;
    std::vector<Cells> frames;  // each applied to the frame before it, then painted
  };
  Cells fullRows;
  for (int column = 1; column <= 80; ++column) {
    fullRows.emplace_back(1, column, 'x');
    fullRows.emplace_back(2, column, 'x');
  }
  const Case cases[] = {
      {"cells written again to move, then blanked",
       {{{1, 1, 'a'}, {1, 2, 'b'}, {1, 3, 'c'}},
        {{1, 1, 'X'}, {1, 4, 'Y'}},
        {{1, 2, ' '}, {1, 3, ' '}}}},
      {"blanks up to the last column, then the row below",
       {fullRows, {{1, 78, ' '}, {1, 79, ' '}, {1, 80, ' '}, {2, 78, 'Y'}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Emulator emulator(25, 80);
    Painter painter(GetParam());
    ScreenSnapshot frame;
    frame.cells.fill({' ', 0x07});
    for (std::size_t n = 0; n < c.frames.size(); ++n) {
      SCOPED_TRACE("frame " + std::to_string(n + 1));
      for (auto [row, column, character] : c.frames[n]) {
        frame.At(row, column) = {static_cast<std::uint8_t>(character), 0x07};
      }
      std::string out;
      painter.Paint(frame, 25, 80, out);
      emulator.Take(out);
      ExpectShows(emulator, frame, GetParam(), palette_);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, PainterTest,
                         ::testing::Values(ColourMode::kAnsi16, ColourMode::kTrueColour),
                         [](const auto& mode) {
                           return mode.param == ColourMode::kAnsi16 ? "Ansi16" : "TrueColour";
                         });

// What a painter sent, read as a terminal reads it: the colour parameters of its SGR
// sequences, and every erase with the background it was made in.
struct Sent {
  std::vector<std::string> colours;  // "41", "48;5;124", "38;2;255;255;85", ...
  int erases = 0;
  int erasesInColour = 0;   // made while the background was not the terminal's own
  int eraseCharacters = 0;  // CSI n X
  int columnAddresses = 0;  // CSI n G
  int rowAddresses = 0;     // CSI n d
  int attributes[8] = {};   // SGR 1, 5, 7 counted by number
};

Sent Read(const std::string& out) {
  Sent sent;
  bool colouredBackground = false;  // the terminal starts in its own colours
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] != '\x1b' || out[i + 1] != '[') continue;
    std::size_t end = i + 2;
    while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
    if (end >= out.size()) break;
    std::string parameters = out.substr(i + 2, end - i - 2);
    char final = out[end];
    if (final == 'm') {
      std::vector<std::string> p;
      std::size_t from = 0;
      for (std::size_t at; (at = parameters.find(';', from)) != std::string::npos; from = at + 1) {
        p.push_back(parameters.substr(from, at - from));
      }
      p.push_back(parameters.substr(from));
      for (std::size_t k = 0; k < p.size(); ++k) {
        int n = p[k].empty() ? 0 : std::stoi(p[k]);
        if (n == 38 || n == 48) {
          std::size_t length = k + 1 < p.size() && p[k + 1] == "5" ? 3 : 5;
          std::string colour;
          for (std::size_t m = k; m < k + length && m < p.size(); ++m) {
            colour += (colour.empty() ? "" : ";") + p[m];
          }
          sent.colours.push_back(colour);
          if (n == 48) colouredBackground = true;
          k += length - 1;
          continue;
        }
        if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) sent.colours.push_back(p[k]);
        if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
          sent.colours.push_back(p[k]);
          colouredBackground = true;
        }
        if (n == 0 || n == 49) colouredBackground = false;
        if (n < 8) ++sent.attributes[n];
      }
    } else if (final == 'J' || final == 'K' || final == 'X') {
      ++sent.erases;
      if (colouredBackground) ++sent.erasesInColour;
      if (final == 'X') ++sent.eraseCharacters;
    } else if (final == 'G') {
      ++sent.columnAddresses;
    } else if (final == 'd') {
      ++sent.rowAddresses;
    }
    i = end;
  }
  return sent;
}

bool Has(const std::vector<std::string>& colours, const std::string& colour) {
  return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

// The painter on the real descriptions, each at the colour depth it names: every screen is
// drawn exactly; a terminal without background-colour erase is never erased in colour; a
// capability the description lacks is never used; the colours go out in its depth's form.
TEST(PainterTerminalsTest, EachDescriptionGetsWhatItCanShow) {
  struct Case {
    const char* term;
    ColourMode mode;
    const char* red;     // the colour parameter of a red background, "" for none
    const char* yellow;  // of a yellow foreground
  };
  const Case cases[] = {
      {"xterm-256color", ColourMode::k256, "48;5;124", "38;5;227"},
      {"xterm", ColourMode::kAnsi8, "41", "33"},
      {"screen", ColourMode::kAnsi8, "41", "33"},
      {"tmux-256color", ColourMode::k256, "48;5;124", "38;5;227"},
      {"linux", ColourMode::kAnsi8, "41", "33"},
      {"vt100", ColourMode::kMonochrome, "", ""},
      {"no-such-terminal", ColourMode::kAnsi16, "41", "93"},
  };
  Emulator palette(1, 17);
  ShowAnsiPalette(palette);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TerminalProfile profile = LoadTerminalProfile(c.term);
    ASSERT_TRUE(profile.canAddress);
    ColourMode mode =
        ChooseColourMode(ColourChoice::kAuto, nullptr, profile.colours, profile.directColour);
    ASSERT_EQ(mode, c.mode);
    Painter painter(mode, profile, GlyphEncoder::Utf8(Cp437Glyphs()));
    Emulator emulator(25, 80);
    ScreenSnapshot frame;
    std::mt19937 random(11);
    std::string all;
    for (int round = 0; round < 15; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ChangeAtRandom(frame, painter, random, round);
      std::string out;
      painter.Paint(frame, 25, 80, out);
      emulator.Take(out);
      ExpectShows(emulator, frame, mode, palette, profile.blink);
      all += out;
    }
    // A menu: cleared in red, yellow text on it.
    frame.cells.fill({' ', 0x4E});
    for (int column = 10; column < 30; ++column) frame.At(5, column) = {'M', 0x4E};
    painter.Paint(frame, 25, 80, all);
    Sent sent = Read(all);
    EXPECT_GT(sent.erases, 0);
    if (!profile.backgroundErase) {
      EXPECT_EQ(sent.erasesInColour, 0);
    }
    if (!profile.eraseCharacters) {
      EXPECT_EQ(sent.eraseCharacters, 0);
    }
    if (!profile.columnAddress) {
      EXPECT_EQ(sent.columnAddresses, 0);
    }
    if (!profile.rowAddress) {
      EXPECT_EQ(sent.rowAddresses, 0);
    }
    if (*c.red != '\0') {
      EXPECT_TRUE(Has(sent.colours, c.red));
      EXPECT_TRUE(Has(sent.colours, c.yellow));
    } else {
      EXPECT_TRUE(sent.colours.empty()) << sent.colours.front();
      EXPECT_GT(sent.attributes[7], 0) << "reverse video for light backgrounds";
    }
    for (const std::string& colour : sent.colours) {
      bool direct = colour.starts_with("38;2;") || colour.starts_with("48;2;");
      bool indexed = colour.starts_with("38;5;") || colour.starts_with("48;5;");
      bool bright = colour.size() >= 2 && (colour[0] == '9' || colour.starts_with("10"));
      EXPECT_EQ(direct, mode == ColourMode::kTrueColour) << colour;
      EXPECT_EQ(indexed, mode == ColourMode::k256) << colour;
      EXPECT_FALSE(mode == ColourMode::kAnsi8 && bright) << colour;
    }
  }
}

// The cursor shape goes only to a terminal whose description has it (Ss): one that does not
// know the sequence may print part of it.
TEST(PainterCursorShapeTest, TheShapeGoesOnlyWhereTheDescriptionHasIt) {
  struct Case {
    const char* term;
    bool shapeSent;
  };
  const Case cases[] = {
      {"xterm-256color", true},     // Debian's description has Ss
      {"tmux-256color", true},      //
      {"linux", false},             // the console has no Ss
      {"screen", false},            //
      {"vt100", false},             //
      {"no-such-terminal", false},  // nothing is known of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Painter painter(ColourMode::kAnsi16, LoadTerminalProfile(c.term),
                    GlyphEncoder::Utf8(Cp437Glyphs()));
    ScreenSnapshot frame;
    frame.At(20, 1) = {'Y', 0x07};
    frame.cursorShown = true;
    frame.visibleCursor = {20, 14};
    std::string out;
    painter.Paint(frame, 25, 80, out);
    EXPECT_EQ(out.find(" q") != std::string::npos, c.shapeSent) << out;
  }
}

// Outside UTF-8 the line-drawing glyphs come from the terminal's alternate character set;
// the blanks inside a box (erased or written) look the same in either set, so the set stays
// on across them instead of going off and on again on every row.
TEST(PainterAlternateSetTest, BlanksBetweenLineDrawingKeepTheAlternateSet) {
  struct Case {
    const char* term;
    bool blanksWritten;  // a terminal without erase-characters gets spaces
  };
  const Case cases[] = {
      {"xterm", false},
      {"linux", false},
      {"vt100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TerminalProfile profile = LoadTerminalProfile(c.term);
    GlyphEncoder encoder = GlyphEncoder::ForCodeset(Cp437Glyphs(), "ANSI_X3.4-1968", profile);
    ASSERT_TRUE(encoder.usesAlternate());
    ASSERT_NE(profile.eraseCharacters, c.blanksWritten);
    Painter painter(ColourMode::kAnsi16, profile, encoder);
    // A box of blue blanks framed by double lines, on a screen of black blanks.
    ScreenSnapshot frame;
    frame.cells.fill({' ', 0x07});
    for (int row = 5; row <= 12; ++row) {
      for (int column = 10; column <= 40; ++column) frame.At(row, column) = {' ', 0x1F};
      frame.At(row, 10) = {186, 0x1F};
      frame.At(row, 40) = {186, 0x1F};
    }
    std::string out;
    painter.Paint(frame, 25, 80, out);
    auto count = [&out](const std::string& what) {
      int n = 0;
      for (auto at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(profile.enterAlternate), 1) << out;
    EXPECT_EQ(count(profile.leaveAlternate), 0) << out;
  }
}

// `out` as a terminal shows it that prints the end of every cursor-shape sequence instead
// of taking it (a web terminal shows " q").
std::string AsTerminalWithoutShapes(std::string out) {
  for (const char* shape : {"\x1b[4 q", "\x1b[2 q"}) {
    for (std::size_t at = out.find(shape); at != std::string::npos; at = out.find(shape, at)) {
      out.replace(at, 5, " q");
    }
  }
  return out;
}

// A sequence the terminal does not know leaves nothing of it on the screen, and neither it
// nor anything else that moves the cursor between two frames shifts what the painter sends
// next: the first move of a frame is absolute.
TEST(PainterCursorShapeTest, AFrameAfterAnUnknownSequenceLandsRight) {
  struct Case {
    const char* name;
    const char* term;
    const char* between;  // what the terminal receives from elsewhere between the frames
  };
  const Case cases[] = {
      {"shape printed", "xterm-256color", ""},
      {"cursor moved", "linux", "\x1b[C"},
      {"cursor moved down", "no-such-terminal", "\x1b[2B"},
  };
  Emulator palette(1, 17);
  ShowAnsiPalette(palette);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalProfile profile = LoadTerminalProfile(c.term);
    profile.cursorShape = true;  // as where the description has Ss
    Painter painter(ColourMode::kAnsi16, profile, GlyphEncoder::Utf8(Cp437Glyphs()));
    Emulator emulator(25, 80);
    // A menu asking for a choice on row 20, the cursor after it.
    ScreenSnapshot menu;
    menu.cells.fill({' ', 0x1F});
    const std::string prompt = "YOUR CHOICE:";
    for (std::size_t i = 0; i < prompt.size(); ++i) {
      menu.At(20, 1 + static_cast<int>(i)) = {static_cast<std::uint8_t>(prompt[i]), 0x1E};
    }
    menu.cursorShown = true;
    menu.visibleCursor = {20, 14};
    std::string out;
    painter.Paint(menu, 25, 80, out);
    emulator.Take(AsTerminalWithoutShapes(out));
    ExpectShows(emulator, menu, ColourMode::kAnsi16, palette);
    EXPECT_EQ(emulator.Cursor(), (ScreenPosition{20, 14}));
    emulator.Take(c.between);
    // The next screen: row 20 emptied, a page of text above.
    ScreenSnapshot page = menu;
    for (int column = 1; column <= 80; ++column) page.At(20, column) = {' ', 0x1F};
    for (int row = 2; row <= 18; ++row) {
      for (int column = 3; column <= 40; ++column) page.At(row, column) = {'a', 0x1F};
    }
    page.cursorShown = false;
    out.clear();
    painter.Paint(page, 25, 80, out);
    emulator.Take(AsTerminalWithoutShapes(out));
    ExpectShows(emulator, page, ColourMode::kAnsi16, palette);
  }
}

// The border fills whatever lies outside the 80 x 25 cells, on a terminal larger in either
// direction or in both.
TEST(PainterBorderTest, TheBorderColourFillsWhatLiesOutside) {
  for (auto [rows, columns] : {std::pair{30, 100}, std::pair{25, 100}, std::pair{30, 80}}) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
    Emulator emulator(rows, columns);
    Painter painter(ColourMode::kTrueColour);
    ScreenSnapshot frame;
    frame.cells.fill({'x', 0x1F});
    std::string out;
    painter.Paint(frame, rows, columns, out);
    emulator.Take(out);
    // No border set yet: the terminal's own background.
    EXPECT_EQ(ToRgb(emulator.Cell(rows, columns).bg), (Rgb{0, 0, 0}));
    frame.border = 4;
    out.clear();
    painter.Paint(frame, rows, columns, out);
    emulator.Take(out);
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        Rgb wanted = row <= 25 && column <= 80 ? VgaColour(1) : VgaColour(4);
        ASSERT_EQ(ToRgb(emulator.Cell(row, column).bg), wanted) << row << "," << column;
      }
    }
  }
}

TEST(LastUsedRowTest, TheLowestRowWithAGlyphWhateverTheColours) {
  ScreenSnapshot frame;
  EXPECT_EQ(LastUsedRow(frame), 0);
  frame.At(3, 80) = {'x', 7};
  EXPECT_EQ(LastUsedRow(frame), 3);
  frame.At(7, 1) = {' ', 0x10};  // a blue blank is no text
  EXPECT_EQ(LastUsedRow(frame), 3);
  frame.At(9, 1) = {255, 0x4F};  // nor a blank glyph on red
  EXPECT_EQ(LastUsedRow(frame), 3);
  frame.cells.fill({' ', 0x4F});  // a screen cleared in red, the farewell on row 1
  frame.At(1, 1) = {'G', 0x4F};
  EXPECT_EQ(LastUsedRow(frame), 1);
  frame.At(25, 80) = {0xDB, 0x4F};
  EXPECT_EQ(LastUsedRow(frame), 25);
}

TEST(CursorShapeTest, CursorShapeFollowsTheScanLines) {
  struct Case {
    int start, end;
    CursorShape shape;
  };
  const Case cases[] = {{6, 7, CursorShape::kUnderline},
                        {12, 13, CursorShape::kUnderline},
                        {0, 7, CursorShape::kBlock},
                        {0, 13, CursorShape::kBlock}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShapeForScanLines(c.start, c.end), c.shape) << c.start << "-" << c.end;
  }
}

}  // namespace
}  // namespace wordview
