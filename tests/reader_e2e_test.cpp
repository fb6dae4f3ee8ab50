// Reading mode in a real terminal, over every screen of the demo package: a session with
// --reader and one without take the same keys side by side, and at each screen the reading
// one shows the same glyphs and colours except that no piece of a line, box or shade is sent
// (a blank of the same colours stands in its place), with the cursor where the table says:
// where the answer is typed at a prompt and a menu, at the start of the text where the screen
// hides its cursor. Both hand the sibling the same block and the printer the same listing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

// Whether a cell's glyph is a piece of a line or a box, or a shade or a block.
bool LineOrShade(const std::string& utf8) {
  // U+2500 to U+259F are E2 94 80 to E2 96 9F in UTF-8.
  if (utf8.size() != 3 || static_cast<unsigned char>(utf8[0]) != 0xE2) return false;
  const unsigned char second = static_cast<unsigned char>(utf8[1]);
  return second >= 0x94 && second <= 0x96;
}

// A cell's glyph, an erased cell as the blank it shows.
std::string Glyph(const CellView& cell) {
  return cell.text.empty() ? " " : cell.text;
}

bool ShowsText(const Session& s, const std::string& text) {
  return s.ScreenText().find(text) != std::string::npos;
}

// One screen of the walk: the keys that lead to it from the screen before (more than one only
// where the program takes them as typed, never dropping them), a text it shows, and where the
// reading session's cursor stands there.
struct ScreenCase {
  const char* name;
  const char* keys;
  const char* shows;
  int cursorRow;
  int cursorColumn;
  bool cursorVisible;
};

constexpr ScreenCase kScreens[] = {
    {"the glossary menu", "", "Look up a range of words", 20, 40, true},
    {"the first word of a range", "1", "First word of the range", 20, 52, true},
    {"the last word of a range", "x\r", "Last word of the range", 22, 55, true},
    {"the last page of a range", "\r", "End of the list", 3, 2, false},
    {"the information line on a page", "\x01", "Ctrl+E main menu", 3, 2, false},
    {"the glossary menu again", "\r", "Look up a range of words", 20, 40, true},
    {"a range again", "1", "First word of the range", 20, 52, true},
    {"its last word", "zz\r", "Last word of the range", 22, 55, true},
    {"a range that holds no word", "zzz\r", "No word of the glossary lies in that range", 20, 52,
     true},
    {"the last word again", "c\r", "Last word of the range", 22, 55, true},
    {"a last word before the first", "b\r", "The last word sorts before the first", 22, 55, true},
    {"a page of the range put right", "\r", "More words follow", 3, 2, false},
    {"the glossary menu from a page", "\x0e", "Look up a range of words", 20, 40, true},
    {"a wrong key at the menu", "9", "Please press 1, 2, 3 or 4", 20, 40, true},
    {"the first page of the whole glossary", "2", "More words follow", 3, 2, false},
    {"the second page", " ", " ARRAY ", 3, 2, false},
    {"the glossary menu shown again", "\x0e", "Look up a range of words", 20, 40, true},
    {"the printing dialogue", "3", "Make sure the printer", 16, 10, false},
    {"the glossary menu after printing", "\r", "Look up a range of words", 20, 40, true},
    {"a range once more", "1", "First word of the range", 20, 52, true},
    {"an answer too long", "abcdefghijklmnopqrstu", "An answer has at most 20 characters", 20, 52,
     true},
    {"the glossary menu from the answer", "\x0e", "Look up a range of words", 20, 40, true},
    {"the main menu", "\x05", "Go on to the next program", 23, 42, true},
    {"a wrong key at the main menu", "7", "Please press a digit from 1 to 5", 23, 42, true},
    {"the notes menu", "3", "Notes on using the demo package", 20, 42, true},
    {"a note without a heading", "1", "HOW TO GET AROUND", 2, 1, false},
    {"the notes menu again", "\r", "Notes on using the demo package", 20, 42, true},
    {"a note under its heading", "2", "THE SPECIAL KEYS", 1, 31, false},
    {"the notes menu after it", "\r", "Notes on using the demo package", 20, 42, true},
    {"the last note", "3", "THE DATA FILES", 1, 32, false},
};

class ReaderTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> Start(DemoCopy& demo, std::vector<std::string> args) {
    demo.WriteHandOff(HandOffBlock(0, 0, 1));
    args.insert(args.end(), {"--sibling", demo.WriteSibling()});
    return std::make_unique<Session>(WORDVIEW_BINARY, args, demo.path(), TerminalEnvironment(true));
  }
  DemoCopy plainDemo_;
  DemoCopy readingDemo_;
};

TEST_F(ReaderTest, EveryScreenOfTheDemoIsSentWithoutLinesAndWithTheCursorAtItsFocus) {
  auto plain = Start(plainDemo_, {});
  auto reading = Start(readingDemo_, {"--reader"});
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    for (Session* s : {plain.get(), reading.get()}) {
      for (const char* key = screen.keys; *key != '\0'; ++key) {
        ASSERT_TRUE(WaitUntilReadingKey(*s)) << s->ScreenText();
        s->Send(std::string(1, *key));
      }
      ASSERT_TRUE(s->WaitFor([&] { return ShowsText(*s, screen.shows); })) << s->ScreenText();
      ASSERT_TRUE(WaitUntilReadingKey(*s)) << s->ScreenText();
    }
    int linesInPlain = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const CellView shown = plain->Cell(row, column);
        const CellView read = reading->Cell(row, column);
        const bool line = LineOrShade(Glyph(shown));
        linesInPlain += line ? 1 : 0;
        EXPECT_FALSE(LineOrShade(read.text)) << "row " << row << " column " << column;
        EXPECT_EQ(Glyph(read), line ? " " : Glyph(shown)) << "row " << row << " column " << column;
        EXPECT_EQ(read.background, shown.background) << "row " << row << " column " << column;
        // A blank shows no foreground, whatever the terminal holds for it.
        if (!line && Glyph(shown) != " ") {
          EXPECT_EQ(read.foreground, shown.foreground) << "row " << row << " column " << column;
          EXPECT_EQ(read.blink, shown.blink) << "row " << row << " column " << column;
        }
      }
    }
    if (std::string(screen.name).find("menu") != std::string::npos) {
      EXPECT_GT(linesInPlain, 0) << "a menu's box should be drawn without reading mode";
    }
    const CursorView cursor = reading->Cursor();
    EXPECT_EQ(cursor.row, screen.cursorRow) << reading->ScreenText();
    EXPECT_EQ(cursor.column, screen.cursorColumn) << reading->ScreenText();
    EXPECT_EQ(cursor.visible, screen.cursorVisible);
    EXPECT_EQ(plain->Cursor().visible, screen.cursorVisible);
    if (screen.cursorVisible) {
      EXPECT_EQ(plain->Cursor().row, cursor.row);
      EXPECT_EQ(plain->Cursor().column, cursor.column);
    }
  }
  // Leaving hands on the same bytes in both modes.
  for (Session* s : {plain.get(), reading.get()}) {
    ASSERT_TRUE(WaitUntilReadingKey(*s));
    s->Send("\x12");
    ASSERT_TRUE(s->WaitForExit(10s)) << s->ScreenText();
    EXPECT_EQ(s->ExitCode(), 0);
  }
  EXPECT_EQ(plainDemo_.SiblingSaw(), readingDemo_.SiblingSaw());
  EXPECT_TRUE(readingDemo_.SiblingSaw().has_value());
  // And the printer got the same listing in both.
  const std::string printed = ReadFileBytes(plainDemo_.File("PRINTER.PRN"));
  EXPECT_NE(printed.find("ACCUMULATOR"), std::string::npos) << "nothing was printed";
  EXPECT_EQ(ReadFileBytes(readingDemo_.File("PRINTER.PRN")), printed);
}

TEST_F(ReaderTest, TheVariableTurnsReadingModeOnAndABadValueIsRefused) {
  struct Case {
    const char* value;
    bool reading;
  };
  for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
    DemoCopy demo;
    demo.WriteHandOff(HandOffBlock(0, 0, 1));
    std::vector<std::string> environment = TerminalEnvironment(true);
    environment.push_back(std::string("WORDVIEW_READER=") + c.value);
    Session s(WORDVIEW_BINARY, {"--sibling", demo.WriteSibling()}, demo.path(), environment);
    ASSERT_TRUE(s.WaitFor([&] { return ShowsText(s, "Your choice:"); })) << s.ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(s));
    EXPECT_EQ(ShowsText(s, "┌"), !c.reading) << c.value << "\n" << s.ScreenText();
  }
  DemoCopy demo;
  std::vector<std::string> environment = TerminalEnvironment(true);
  environment.push_back("WORDVIEW_READER=yes");
  PlainRun run = RunWithoutTerminal(WORDVIEW_BINARY, {}, environment);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("WORDVIEW_READER 'yes' is not 1 (reading mode) or 0"),
            std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace wordview::e2e
