/*
 * Exercises the keyboard reads against a scripted keyboard and an in-memory screen. The script
 * separates keys that arrive while a read waits from keys already in the buffer, which is what
 * tells a dropped key from a read one. The tests follow a key through decoding into keyText,
 * keyCode and specialKey, then the tidying that a full read does and a poll does not: cursor,
 * message line, hint line and console position. Several depend on state that an earlier read left
 * in the program, such as the saved cursor position.
 */
#include "screen/keyboard_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "screen/console.h"
#include "screen/cursor_colours.h"
#include "screen/fast_write.h"
#include "shell/program.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

const std::string kCtrlA = "\x01";
const std::string kCtrlR = "\x12";

class KeyboardReaderTest : public ::testing::Test {
 protected:
  // The attribute 0x1F is the one a blanked row takes, so it differs from the 7 that FillRow
  // writes and from the 14 of the information line.
  KeyboardReaderTest() {
    program.colours.infoColour = 14;
    program.settings.infoText = "About this program";
    program.shell.infoRow = 24;
    program.video.writeAttribute = 0x1F;
  }
  const ScreenSnapshot& screen() const { return machine.screen.state(); }
  MemoryKeyboard& keyboard() { return machine.keyboard; }
  // Text on a whole row, for lines that later reads must (or must not) blank.
  void FillRow(int row, char c) {
    Locate(program, row, 1, Step::kDrawBox);
    FastWrite(program, 7, std::string(80, c));
  }

  // Must stay ahead of program, whose constructor takes the platform from it.
  MemoryMachine machine;
  Program program{machine.platform()};
};

struct KeyCase {
  const char* name;
  std::string key;
  int keyCode;
  int specialKey;
};

class ReadKeyDecodeTest : public KeyboardReaderTest,
                          public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ReadKeyDecodeTest, OneKeyEndsTheReadWithItsCodeAndSpecialKey) {
  const KeyCase& c = GetParam();
  // The "z" must stay in the script: the check on the taken keys fails if the read goes on past
  // its first key.
  keyboard().Type(c.key).Type("z");
  ReadKey(program);
  EXPECT_EQ(program.keys.keyText, c.key);
  EXPECT_EQ(program.keys.keyCode, c.keyCode);
  EXPECT_EQ(program.keys.specialKey, c.specialKey);
  EXPECT_EQ(keyboard().taken(), std::vector<std::string>{c.key});
  EXPECT_EQ(program.shell.keyWaitMode, kKeyWaitUntilKey);
}

// Ctrl+N and Ctrl+B share the special key 4. The arrow and function keys begin with a zero byte,
// so their code is 0 although keyText is not empty; a caller has to test keyText to learn whether
// a key came. Code 225 stays positive because the reader converts the byte to unsigned.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyDecodeTest,
    ::testing::Values(KeyCase{"CtrlR", "\x12", 18, 1}, KeyCase{"CtrlE", "\x05", 5, 2},
                      KeyCase{"CtrlD", "\x04", 4, 3}, KeyCase{"CtrlN", "\x0E", 14, 4},
                      KeyCase{"CtrlB", "\x02", 2, 4}, KeyCase{"Letter", "a", 97, 0},
                      KeyCase{"Enter", "\r", 13, 0}, KeyCase{"Escape", "\x1B", 27, 0},
                      KeyCase{"OtherControlKey", "\x03", 3, 0}, KeyCase{"HighCode", "\xE1", 225, 0},
                      KeyCase{"Arrow", ExtendedKey(72), 0, 0},
                      KeyCase{"FunctionKey", ExtendedKey(59), 0, 0}),
    test_cases::CaseName);

// The reader sets specialKey but never clears it, so the value from Ctrl+R survives two ordinary
// keys. Code that acts on it has to reset it before the next read.
TEST_F(KeyboardReaderTest, SpecialKeyStaysUntilAnotherControlKeyOverwritesIt) {
  keyboard().Type(kCtrlR).Type("a").Type(ExtendedKey(80)).Type("\x0E");
  ReadKey(program);
  ReadKey(program);
  ReadNextKey(program);
  EXPECT_EQ(program.keys.specialKey, kSpecialLeave);
  ReadKey(program);
  EXPECT_EQ(program.keys.specialKey, kSpecialRedraw);
}

// The buffered Ctrl+R is flushed before any look and so is never decoded, which is why specialKey
// stays at none.
TEST_F(KeyboardReaderTest, ReadKeyDropsKeysTypedAheadControlKeysIncluded) {
  keyboard().TypeAhead(kCtrlR).TypeAhead("x").Type("a");
  ReadKey(program);
  EXPECT_EQ(program.keys.keyText, "a");
  EXPECT_EQ(program.keys.specialKey, kSpecialNone);
  EXPECT_EQ(keyboard().taken(), (std::vector<std::string>{kCtrlR, "x", "a"}));
  EXPECT_FALSE(program.keys.discardTypeAhead);
}

// Ctrl+A sends the reader back to the top of its loop, where it flushes again; the discard flag is
// cleared only once the full read is over.
TEST_F(KeyboardReaderTest, EveryLookOfADiscardingReadDropsTypeAhead) {
  // "x" is typed while the information line is shown; the look after Ctrl+A drops it.
  keyboard().Type(kCtrlA).TypeAhead("x").Type("a");
  ReadKey(program);
  EXPECT_EQ(program.keys.keyText, "a");
  EXPECT_EQ(keyboard().taken(), (std::vector<std::string>{kCtrlA, "x", "a"}));
}

// The first read clears the discard flag when it ends, so the buffered Ctrl+R and "c" are read
// normally. Only "a" had to be waited for, hence the single wait.
TEST_F(KeyboardReaderTest, OnlyTheFirstReadOfAFieldEntryDropsTypeAhead) {
  keyboard().TypeAhead("old").Type("a").TypeAhead(kCtrlR).TypeAhead("c");
  program.keys.discardTypeAhead = true;  // as the field editor sets it for a new entry
  ReadNextKey(program);
  EXPECT_EQ(program.keys.keyText, "a");
  ReadNextKey(program);
  EXPECT_EQ(program.keys.keyText, kCtrlR);
  EXPECT_EQ(program.keys.specialKey, kSpecialLeave);
  ReadNextKey(program);
  EXPECT_EQ(program.keys.keyText, "c");
  EXPECT_EQ(keyboard().waits(), 1);
}

TEST_F(KeyboardReaderTest, ALookThatDoesNotWaitLooksOnce) {
  // Stands for any value other than kKeyWaitUntilKey. It holds for one read: the mode is back to
  // waiting afterwards.
  program.shell.keyWaitMode = 7;
  ReadKey(program);  // nothing scripted: a waiting look would stop the run
  EXPECT_EQ(program.keys.keyText, "");
  EXPECT_EQ(program.keys.keyCode, 0);
  EXPECT_EQ(program.shell.keyWaitMode, kKeyWaitUntilKey);
}

// ReadNextKey turns the cursor on before the full read notes whether it was shown. Ctrl+A then
// hides it, writes the line, and uses that note and the saved position to bring it back to 10,30,
// so both waits show the same cursor. It goes off when "k" ends the read.
TEST_F(KeyboardReaderTest, ReadNextKeyShowsTheCursorWhileWaitingAndHidesItAfter) {
  Locate(program, 10, 30, Step::kDrawBox);
  keyboard().Type(kCtrlA).Type("k");
  ReadNextKey(program);

  ASSERT_EQ(keyboard().waitScreens().size(), 2u);
  for (const ScreenSnapshot& waiting : keyboard().waitScreens()) {
    EXPECT_TRUE(waiting.cursorShown);
    EXPECT_EQ(waiting.visibleCursor, (ScreenPosition{10, 30}));
  }
  EXPECT_EQ(screen().RowText(24, 2, 18), "About this program");
  EXPECT_EQ(screen().At(24, 2).attribute, 14);
  EXPECT_EQ(program.keys.keyText, "k");
  EXPECT_FALSE(screen().cursorShown);
  EXPECT_EQ(program.video.cursorShown, 0);
  EXPECT_EQ(screen().console, (ScreenPosition{10, 30}));
  EXPECT_EQ(program.shell.savedCursorRow, 10);
  EXPECT_EQ(program.shell.savedCursorColumn, 30);
}

// ReadKey does not show the cursor, so the information line has nothing to restore and the console
// stays where that line began. The direct writer moves only the visible cursor, hence column 2 and
// not the end of the text.
TEST_F(KeyboardReaderTest, InformationLineWithTheCursorHiddenLeavesTheConsoleOnIt) {
  Locate(program, 5, 7, Step::kDrawBox);
  keyboard().Type(kCtrlA).Type("k");
  ReadKey(program);

  ASSERT_EQ(keyboard().waitScreens().size(), 2u);
  const ScreenSnapshot& afterInfo = keyboard().waitScreens()[1];
  EXPECT_FALSE(afterInfo.cursorShown);
  EXPECT_EQ(afterInfo.console, (ScreenPosition{24, 2}));
  EXPECT_EQ(afterInfo.RowText(24, 1, 20), " About this program ");
  EXPECT_EQ(screen().console, (ScreenPosition{5, 7}));  // put back by the read
}

struct InfoTextCase {
  const char* name;
  int length;
  bool shown;
};

class InfoTextTest : public KeyboardReaderTest,
                     public ::testing::WithParamInterface<InfoTextCase> {};

// The line starts in column 2, so 79 characters end exactly in column 80, while 80 would pass it
// and nothing is written. The read goes on in every case, with the cursor back at 12,12.
TEST_P(InfoTextTest, TheInformationLineFollowsTheLimitsOfTheDirectWriter) {
  const InfoTextCase& c = GetParam();
  program.settings.infoText = std::string(static_cast<std::size_t>(c.length), 'i');
  Locate(program, 12, 12, Step::kDrawBox);
  keyboard().Type(kCtrlA).Type("k");
  ReadNextKey(program);
  EXPECT_EQ(screen().At(24, 2).character, c.shown ? 'i' : ' ');
  EXPECT_EQ(screen().At(24, 1).character, ' ');
  EXPECT_EQ(program.keys.keyText, "k");
  EXPECT_TRUE(keyboard().waitScreens().back().cursorShown);
  EXPECT_EQ(screen().console, (ScreenPosition{12, 12}));
}

INSTANTIATE_TEST_SUITE_P(Texts, InfoTextTest,
                         ::testing::Values(InfoTextCase{"Empty", 0, false},
                                           InfoTextCase{"ToColumn80", 79, true},
                                           InfoTextCase{"PastColumn80", 80, false}),
                         test_cases::CaseName);

struct MessageCase {
  const char* name;
  int messageRow;
  bool ctrlA;
  bool blanked;
};

class MessageBlankingTest : public KeyboardReaderTest,
                            public ::testing::WithParamInterface<MessageCase> {};

// Ctrl+A cancels the pending blanking only for a message on row 25, so that message stays while
// one on row 23 is still blanked. The pending flag ends up false both ways, cleared by the
// information line or by the read.
TEST_P(MessageBlankingTest, TheMessageLineGoesAfterTheNextFullRead) {
  const MessageCase& c = GetParam();
  FillRow(c.messageRow, 'm');
  program.lines.messageRow = static_cast<int16_t>(c.messageRow);
  program.lines.messagePending = true;
  program.video.writeAttribute = 0x2A;  // the attribute of the moment, not the message's
  Locate(program, 3, 3, Step::kDrawBox);
  if (c.ctrlA) keyboard().Type(kCtrlA);
  keyboard().Type("k");

  ReadKey(program);

  // Columns 30 to 80 are 51 cells.
  EXPECT_EQ(screen().RowBytes(c.messageRow, 30, 51), std::string(51, c.blanked ? ' ' : 'm'));
  EXPECT_EQ(screen().At(c.messageRow, 80).attribute, c.blanked ? 0x2A : 7);
  EXPECT_FALSE(program.lines.messagePending);
  EXPECT_EQ(screen().console, (ScreenPosition{3, 3}));
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageBlankingTest,
                         ::testing::Values(MessageCase{"Row25", 25, false, true},
                                           MessageCase{"Row23", 23, false, true},
                                           MessageCase{"Row25WithCtrlA", 25, true, false},
                                           MessageCase{"Row23WithCtrlA", 23, true, true}),
                         test_cases::CaseName);

TEST_F(KeyboardReaderTest, TheHintLineGoesAfterTheNextFullReadAndAPollLeavesBoth) {
  FillRow(25, 'h');
  FillRow(23, 'm');
  program.lines.messageRow = 23;
  program.lines.messagePending = true;
  program.lines.hintPending = true;
  // Arrives only when a read waits, so the poll below finds nothing and leaves it for ReadKey.
  keyboard().Type("k");

  PollKey(program);
  EXPECT_EQ(screen().RowBytes(25), std::string(80, 'h'));
  EXPECT_EQ(screen().RowBytes(23), std::string(80, 'm'));

  ReadKey(program);
  // The test never sets hintRow, so this also relies on its initial value being row 25.
  EXPECT_EQ(screen().RowBytes(25), std::string(80, ' '));
  EXPECT_EQ(screen().At(25, 1).attribute, 0x1F);
  EXPECT_EQ(screen().RowBytes(23), std::string(80, ' '));
  EXPECT_FALSE(program.lines.hintPending);
}

// The old "q" must not survive, or a caller would take it for a new key. specialKey is kept,
// because an empty look does not touch it.
TEST_F(KeyboardReaderTest, PollWithNothingWaitingReturnsAtOnce) {
  program.keys.specialKey = kSpecialMainMenu;
  program.keys.keyText = "q";
  program.keys.keyCode = 'q';
  PollKey(program);
  EXPECT_EQ(program.keys.keyText, "");
  EXPECT_EQ(program.keys.keyCode, 0);
  EXPECT_EQ(program.keys.specialKey, kSpecialMainMenu);
  EXPECT_EQ(program.shell.keyWaitMode, kKeyWaitUntilKey);
  EXPECT_EQ(keyboard().waits(), 0);
}

TEST_F(KeyboardReaderTest, PollTakesOneWaitingKeyAndNeverDropsTypeAhead) {
  keyboard().TypeAhead("p").TypeAhead("q");
  // Left set on purpose: PollKey has to clear the flag before it looks, or "p" and "q" would both
  // be flushed.
  program.keys.discardTypeAhead = true;
  PollKey(program);
  EXPECT_EQ(program.keys.keyText, "p");
  EXPECT_EQ(program.keys.keyCode, 'p');
  EXPECT_FALSE(program.keys.discardTypeAhead);
  PollKey(program);
  EXPECT_EQ(program.keys.keyText, "q");
}

struct PollInfoCase {
  const char* name;
  bool cursorAtLastRead;
  bool cursorShownAfter;
  ScreenPosition consoleAfter;
};

class PollInfoTest : public KeyboardReaderTest,
                     public ::testing::WithParamInterface<PollInfoCase> {};

// A poll saves no cursor state of its own, so the information line goes by what the last full read
// saved. If that read began with the cursor shown, the console returns to 8,15, not to 2,40, and
// the cursor is shown again; otherwise the console stays at 24,2. The look after Ctrl+A finds the
// buffer empty, so no key is reported.
TEST_P(PollInfoTest, CtrlAInAPollShowsTheLineAndReportsNoKey) {
  const PollInfoCase& c = GetParam();
  Locate(program, 8, 15, Step::kDrawBox);
  // The order matters: Ctrl+A enters the buffer behind "r", after the flush that ReadKey does
  // first, and so is still there for the poll.
  keyboard().Type("r").TypeAhead(kCtrlA);
  if (c.cursorAtLastRead) {
    ReadNextKey(program);
  } else {
    ReadKey(program);
  }
  Locate(program, 2, 40, Step::kDrawBox);  // work moves on after the read

  PollKey(program);

  EXPECT_EQ(program.keys.keyText, "");
  EXPECT_EQ(program.keys.keyCode, 0);
  EXPECT_EQ(program.keys.specialKey, kSpecialNone);
  EXPECT_EQ(screen().RowText(24, 2, 18), "About this program");
  EXPECT_EQ(screen().cursorShown, c.cursorShownAfter);
  EXPECT_EQ(program.video.cursorShown, c.cursorShownAfter ? 1 : 0);
  EXPECT_EQ(screen().console, c.consoleAfter);
  EXPECT_EQ(keyboard().taken(), (std::vector<std::string>{"r", kCtrlA}));
}

INSTANTIATE_TEST_SUITE_P(
    LastRead, PollInfoTest,
    ::testing::Values(PollInfoCase{"BeganWithTheCursorShown", true, true, {8, 15}},
                      PollInfoCase{"BeganWithTheCursorHidden", false, false, {24, 2}}),
    test_cases::CaseName);

// "c" has not arrived yet, so the flush leaves it in the script and does not wait for it.
TEST_F(KeyboardReaderTest, FlushKeysEmptiesTheBuffer) {
  keyboard().TypeAhead("a").TypeAhead("b").Type("c");
  FlushKeys(program);
  EXPECT_EQ(keyboard().taken(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(keyboard().waits(), 0);
}

}  // namespace
}  // namespace wordview
