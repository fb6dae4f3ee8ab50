/*
 * Runs the message, prompt and hint displays against a MemoryMachine and reads back its screen and
 * clock. The fixture supplies known colours and a saved cursor position; most tests first fill the
 * target row with x, so that a row left unblanked would show, then call a display and compare row
 * bytes, attributes, console position and pending flags. The parameterised tests probe the text
 * lengths around the right edge of the 80-column row. One test goes on to ReadKey, since the
 * pending flags take effect there.
 */
#include "screen/message_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "screen/console.h"
#include "screen/cursor_colours.h"
#include "screen/fast_write.h"
#include "screen/keyboard_reader.h"
#include "shell/program.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

// An attribute is background x 16 + foreground, so these two must agree with the colours the
// fixture sets: 1 x 16 + 15 = 0x1F and 4 x 16 + 14 = 0x4E.
constexpr int kNormal = 0x1F;     // bright white on blue
constexpr int kHighlight = 0x4E;  // yellow on red

class MessageLinesTest : public ::testing::Test {
 protected:
  MessageLinesTest() {
    program.colours.backgroundColour = 1;
    program.colours.textColour = 15;
    program.colours.highlightColour = 14;
    program.colours.highlightBackground = 4;
    program.settings.messagePrefix = "* ";
    // With factor 1 the pause in ShowMessage is a single clock wait, which the tests expect to be
    // 50 counts.
    program.shell.delayFactor = 1;
    // A position that no test uses for its own Locate before ShowMessage, so finding the console
    // there proves that it was moved back.
    program.shell.savedCursorRow = 10;
    program.shell.savedCursorColumn = 12;
  }
  const ScreenSnapshot& screen() const { return machine.screen.state(); }
  // Attribute 7 differs from both kNormal and kHighlight, so a cell that was not rewritten shows
  // up in the attribute check as well as in the bytes.
  void FillRow(int row, char c) {
    Locate(program, row, 1, Step::kDrawBox);
    FastWrite(program, 7, std::string(80, c));
  }
  // Every cell of the row carries the attribute except those in [from, from + length).
  void ExpectRowAttributes(int row, int attribute, int from = 0, int length = 0,
                           int textAttribute = 0) {
    // Columns count from 1 and the text range is half open: from 3 with length 12 covers columns 3
    // to 14. The default length 0 makes the range empty, so the whole row must carry `attribute`.
    for (int column = 1; column <= kScreenColumns; ++column) {
      const bool inText = column >= from && column < from + length;
      EXPECT_EQ(screen().At(row, column).attribute, inText ? textAttribute : attribute)
          << "row " << row << " column " << column;
    }
  }

  // Declared before program, which is built from machine.platform(); members are initialised in
  // the order of their declaration.
  MemoryMachine machine;
  Program program{machine.platform()};
};

TEST_F(MessageLinesTest, ShowMessageWritesOverABlankRowAndReturnsToTheSavedPosition) {
  FillRow(25, 'x');
  // Highlight colours and a console position elsewhere, so the test fails if ShowMessage relies on
  // the state it finds.
  HighlightColours(program);
  Locate(program, 3, 3, Step::kDrawBox);
  program.lines.messageRow = 25;
  program.lines.messageColumn = 1;
  program.lines.messageText = "No such word";

  ShowMessage(program);

  // The text starts in column 1 + 2 = 3: two blanks, the prefix of 2, the message of 12 and 64
  // blanks make 80. The first of those 64 is the closing blank of the message itself.
  EXPECT_EQ(screen().RowBytes(25), "  * No such word" + std::string(64, ' '));
  ExpectRowAttributes(25, kNormal);
  EXPECT_TRUE(program.lines.messagePending);
  EXPECT_EQ(screen().console, (ScreenPosition{10, 12}));
  EXPECT_EQ(machine.clock.waits(), std::vector<long>{50});
  EXPECT_EQ(program.video.writeAttribute, kNormal);
  EXPECT_EQ(screen().consoleForeground, 15);
  EXPECT_EQ(screen().consoleBackground, 1);
  EXPECT_TRUE(program.video.writeBuffer.empty());
}

// textLength counts the message alone; the prefix of 2 and the closing blank add 3 to what is
// written.
struct LengthCase {
  const char* name;
  int textLength;
  bool written;
};

class MessageLengthTest : public MessageLinesTest,
                          public ::testing::WithParamInterface<LengthCase> {};

// A text of 75 gives 78 bytes in columns 3 to 80 and is written; 76 would end in column 81 and is
// left out whole, not cut. The blanking, the pause, the pending flag and the return to the saved
// position happen in both cases.
TEST_P(MessageLengthTest, AMessageThatWouldPassColumn80IsNotWrittenButTheRowStillGoes) {
  const LengthCase& c = GetParam();
  FillRow(23, 'x');
  program.lines.messageRow = 23;
  program.lines.messageColumn = 1;
  program.lines.messageText = std::string(static_cast<std::size_t>(c.textLength), 'm');

  ShowMessage(program);

  // The 4 is the two blanks before the text plus the prefix; for 75 this leaves one blank, the
  // closing one.
  const std::string expected =
      c.written ? "  * " + program.lines.messageText + std::string(80 - 4 - c.textLength, ' ')
                : std::string(80, ' ');
  EXPECT_EQ(screen().RowBytes(23), expected);
  EXPECT_TRUE(program.lines.messagePending);
  EXPECT_EQ(machine.clock.total(), 50);
  EXPECT_EQ(screen().console, (ScreenPosition{10, 12}));
}

// With messageColumn 1 the prefix, the text and the closing blank may take 78 columns.
INSTANTIATE_TEST_SUITE_P(Lengths, MessageLengthTest,
                         ::testing::Values(LengthCase{"SeventyEightInAll", 75, true},
                                           LengthCase{"SeventyNineInAll", 76, false}),
                         test_cases::CaseName);

// The second text is the shorter, so remains of the first would show if the row were not blanked
// between them. Column 5 + 2 = 7 gives six blanks, 8 bytes of text and 66 blanks.
TEST_F(MessageLinesTest, ASecondMessageReplacesTheFirstOnTheSameRow) {
  program.lines.messageRow = 24;
  program.lines.messageColumn = 5;
  program.lines.messageText = "A rather long first message";
  ShowMessage(program);
  program.lines.messageText = "Second";
  ShowMessage(program);
  EXPECT_EQ(screen().RowBytes(24), std::string(6, ' ') + "* Second" + std::string(66, ' '));
  EXPECT_EQ(machine.clock.waits(), (std::vector<long>{50, 50}));
}

TEST_F(MessageLinesTest, TheNextFullReadBlanksTheMessageAndTheHint) {
  program.lines.messageRow = 23;
  program.lines.messageColumn = 1;
  program.lines.messageText = "Message";
  program.shell.hintText = "Hint";
  ShowMessage(program);
  ShowHintLine(program);
  Locate(program, 2, 2, Step::kDrawBox);
  // Changed after both lines were written in the normal colours: finding kHighlight on the rows
  // below shows that the read blanks them in the colours current at that moment.
  HighlightColours(program);
  machine.keyboard.Type("k");

  ReadKey(program);

  EXPECT_EQ(screen().RowBytes(23), std::string(80, ' '));
  EXPECT_EQ(screen().RowBytes(25), std::string(80, ' '));
  ExpectRowAttributes(23, kHighlight);
  ExpectRowAttributes(25, kHighlight);
  EXPECT_FALSE(program.lines.messagePending);
  EXPECT_FALSE(program.lines.hintPending);
}

// consoleColumn is where the console must stand afterwards; written tells whether the text fits on
// the row.
struct PromptCase {
  const char* name;
  int row;
  int promptColumn;
  int textLength;
  bool written;
  int consoleColumn;
};

class ShowPromptTest : public MessageLinesTest, public ::testing::WithParamInterface<PromptCase> {};

// After a written prompt the console column is the text length + 6, whatever promptColumn is: 10
// gives 16 and 73 gives 79. Where the sum reaches 80 or more, the console stays at the start of
// the text, column 3 for promptColumn 1, though the text itself may still be written.
TEST_P(ShowPromptTest, WritesTheQuestionHighlightedAndLeavesTheConsoleBehindIt) {
  const PromptCase& c = GetParam();
  FillRow(c.row, 'x');
  program.lines.promptRow = static_cast<int16_t>(c.row);
  program.lines.promptColumn = static_cast<int16_t>(c.promptColumn);
  program.lines.promptText = std::string(static_cast<std::size_t>(c.textLength), 'p');

  ShowPrompt(program);

  const int start = c.promptColumn + 2;
  // The blank on either side of the prompt counts as text, so it is highlighted too.
  const int length = c.textLength + 2;
  if (c.written) {
    std::string expected = std::string(start - 1, ' ') + " " + program.lines.promptText + " ";
    expected += std::string(80 - expected.size(), ' ');
    EXPECT_EQ(screen().RowBytes(c.row), expected);
    ExpectRowAttributes(c.row, kNormal, start, length, kHighlight);
  } else {
    EXPECT_EQ(screen().RowBytes(c.row), std::string(80, ' '));
    ExpectRowAttributes(c.row, kNormal);
  }
  EXPECT_EQ(screen().console, (ScreenPosition{c.row, c.consoleColumn}));
  // ShowPrompt selects the highlight and ends with WriteAndAdvance, so it is that call which must
  // bring the normal colours back.
  EXPECT_EQ(program.video.writeAttribute, kNormal);
  EXPECT_EQ(screen().consoleForeground, 15);
  EXPECT_EQ(screen().consoleBackground, 1);
}

// A text of 76 fills columns 3 to 80 with its two blanks and is the longest that is written; 77 is
// dropped. In the indented case the text covers columns 18 to 29, yet the console goes to column
// 16, inside the blanks before it.
INSTANTIATE_TEST_SUITE_P(
    Prompts, ShowPromptTest,
    ::testing::Values(PromptCase{"Short", 20, 1, 10, true, 16},
                      PromptCase{"SeventyThree", 22, 1, 73, true, 79},
                      PromptCase{"SeventyFour", 22, 1, 74, true, 3},
                      PromptCase{"SeventySix", 25, 1, 76, true, 3},
                      PromptCase{"SeventySevenIsNotWritten", 25, 1, 77, false, 3},
                      PromptCase{"IndentedColumnIsTheLengthPlusSix", 20, 16, 10, true, 16}),
    test_cases::CaseName);

TEST_F(MessageLinesTest, HintTextXChangesNothing) {
  program.shell.hintText = "X";
  program.video.cursorShown = 1;
  program.keys.cursorWasShown = 1;
  Locate(program, 4, 4, Step::kDrawBox);
  CursorOn(program);
  // A value that NormalColours would overwrite, so it reveals a return that comes too late.
  program.video.writeAttribute = 0x33;
  // A copy, not a reference: screen() refers to the live state, which would compare equal to
  // itself.
  const ScreenSnapshot before = screen();

  ShowHintLine(program);

  EXPECT_EQ(RenderScreen(screen()), RenderScreen(before));
  EXPECT_EQ(program.video.writeAttribute, 0x33);
  EXPECT_EQ(program.video.cursorShown, 1);
  EXPECT_FALSE(program.lines.hintPending);
}

struct HintCase {
  const char* name;
  bool cursorWasShown;
  bool cursorShownAfter;
  ScreenPosition consoleAfter;
};

class ShowHintLineTest : public MessageLinesTest, public ::testing::WithParamInterface<HintCase> {};

// The cursor is on in both cases when the call begins, so cursorWasShown alone decides whether it
// comes back. If it does not, the console stays behind the hint: 13 bytes with marker and blank, +
// 4, gives column 17.
TEST_P(ShowHintLineTest, WritesTheHintOnRow25AndBringsTheCursorBack) {
  const HintCase& c = GetParam();
  FillRow(25, 'x');
  program.shell.hintText = "Press Enter";
  program.shell.savedCursorRow = 20;
  program.shell.savedCursorColumn = 10;
  program.keys.cursorWasShown = c.cursorWasShown ? 1 : 0;
  Locate(program, 20, 10, Step::kDrawBox);
  CursorOn(program);
  HighlightColours(program);

  ShowHintLine(program);

  EXPECT_EQ(screen().RowBytes(25), "   Press Enter" + std::string(66, ' '));
  ExpectRowAttributes(25, kNormal);
  EXPECT_TRUE(program.lines.hintPending);
  EXPECT_EQ(screen().cursorShown, c.cursorShownAfter);
  EXPECT_EQ(program.video.cursorShown, c.cursorShownAfter ? 1 : 0);
  EXPECT_EQ(screen().console, c.consoleAfter);
  EXPECT_EQ(program.video.writeAttribute, kNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, ShowHintLineTest,
    ::testing::Values(HintCase{"ReadBeganWithTheCursorShown", true, true, {20, 10}},
                      HintCase{"ReadBeganWithTheCursorHidden", false, false, {25, 17}}),
    test_cases::CaseName);

}  // namespace
}  // namespace wordview
