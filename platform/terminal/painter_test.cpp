#include "platform/terminal/painter.h"

#include <vterm.h>

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace wordview {
namespace {

// A terminal emulator that takes the painter's bytes, to check what they draw.
class Emulator {
 public:
  Emulator(int rows, int columns) : vterm_(vterm_new(rows, columns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.bell = [](void* user) {
        ++static_cast<Emulator*>(user)->bells;
        return 1;
      };
      c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) {
          static_cast<Emulator*>(user)->cursorVisible = value->boolean != 0;
        }
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vterm_); }

  void Take(const std::string& bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
    vterm_screen_convert_color_to_rgb(screen_, &cell.bg);
    return cell;
  }
  ScreenPosition Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return {position.row + 1, position.col + 1};
  }

  int bells = 0;
  bool cursorVisible = true;

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
};

Rgb ToRgb(const VTermColor& colour) {
  return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

// Checks that the emulator shows every cell of the frame: its glyph, its background, its
// foreground (unless blank) and its blinking.
void ExpectShows(const Emulator& emulator, const ScreenSnapshot& frame, ColourMode mode,
                 const Emulator& palette) {
  for (int row = 1; row <= kScreenRows; ++row) {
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
      Rgb background = ToRgb(cell.bg);
      Rgb foreground = ToRgb(cell.fg);
      int bg = (wanted.attribute >> 4) & 7;
      int fg = wanted.attribute & 15;
      if (mode == ColourMode::kTrueColour) {
        ASSERT_EQ(background, VgaColour(bg));
      } else {
        ASSERT_EQ(background, ToRgb(palette.Cell(1, 1 + AnsiColour(bg)).bg));
      }
      bool blank = wanted.character == ' ' || wanted.character == 0 || wanted.character == 255;
      if (!blank) {
        ASSERT_EQ(cell.attrs.blink, (wanted.attribute >> 7) != 0);
        if (mode == ColourMode::kTrueColour) {
          ASSERT_EQ(foreground, VgaColour(fg));
        } else {
          ASSERT_EQ(foreground, ToRgb(palette.Cell(1, 1 + AnsiColour(fg)).bg));
        }
      }
    }
  }
}

// The palette fixture's first row shows the 16 ANSI backgrounds, to compare with.
class PainterTest : public ::testing::TestWithParam<ColourMode> {
 protected:
  void SetUp() override {
    std::string cells;
    for (int i = 0; i < 8; ++i) cells += "\x1b[" + std::to_string(40 + i) + "m ";
    for (int i = 0; i < 8; ++i) cells += "\x1b[" + std::to_string(100 + i) + "m ";
    palette_.Take(cells);
  }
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
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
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
        case 2: {  // one row rewritten
          int row = 1 + pick(25);
          auto attribute = static_cast<std::uint8_t>(pick(256));
          for (int c = 1; c <= 80; ++c) {
            frame.At(row, c) = {static_cast<std::uint8_t>(pick(256)), attribute};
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

INSTANTIATE_TEST_SUITE_P(ColourModes, PainterTest,
                         ::testing::Values(ColourMode::kAnsi16, ColourMode::kTrueColour),
                         [](const auto& mode) {
                           return mode.param == ColourMode::kAnsi16 ? "Ansi16" : "TrueColour";
                         });

TEST(PainterBorderTest, TheBorderColourFillsWhatLiesOutside) {
  Emulator emulator(30, 100);
  Painter painter(ColourMode::kTrueColour);
  ScreenSnapshot frame;
  frame.cells.fill({'x', 0x1F});
  std::string out;
  painter.Paint(frame, 30, 100, out);
  emulator.Take(out);
  // No border set yet: the terminal's own background.
  EXPECT_EQ(ToRgb(emulator.Cell(5, 90).bg), (Rgb{0, 0, 0}));
  frame.border = 4;
  out.clear();
  painter.Paint(frame, 30, 100, out);
  emulator.Take(out);
  for (auto [row, column] : {std::pair{1, 81}, {25, 100}, {26, 1}, {30, 100}}) {
    EXPECT_EQ(ToRgb(emulator.Cell(row, column).bg), VgaColour(4)) << row << "," << column;
  }
  EXPECT_EQ(ToRgb(emulator.Cell(25, 80).bg), VgaColour(1));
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
