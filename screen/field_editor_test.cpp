/*
 * Drives the field editor with scripted keys on an in-memory machine and compares the stored
 * answer with the echo on the prompt row. The two differ on purpose: letters are stored as
 * capitals and leading blanks are cut from the answer, while the screen keeps what was typed.
 * Further tests follow Escape and its counter, the entry that grows too long, Backspace across a
 * row end, and the moments at which keys typed ahead are dropped. The fixture sets up the prompt,
 * message and colour state that the editor and its helpers read from the program.
 */
#include "screen/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "screen/message_lines.h"
#include "shell/program.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

constexpr int kPromptRow = 20;
constexpr int kEchoColumn = 17;  // behind the prompt "First word:" shown from column 3
constexpr int kMessageRow = 23;
const std::string kEscape = "\x1b";
const std::string kBackspace = "\b";

class FieldEditorTest : public ::testing::Test {
 protected:
  // Background 1 and text 15 give the console attribute 0x1F (1 * 16 + 15) that the answer cases
  // expect. Message 45 and the prefix together make the "! Too long" line of the length test.
  FieldEditorTest() {
    program.colours.backgroundColour = 1;
    program.colours.textColour = 15;
    program.colours.highlightColour = 14;
    program.colours.highlightBackground = 4;
    program.shell.delayFactor = 1;
    program.lines.promptRow = kPromptRow;
    program.lines.promptColumn = 1;
    program.lines.promptText = "First word:";
    program.lines.messageRow = kMessageRow;
    program.lines.messageColumn = 1;
    program.messages.messages[45] = "Too long";
    program.settings.messagePrefix = "! ";
  }
  // Shows the prompt, as every caller does, and runs the editor on keys that each arrive
  // while it waits.
  void Edit(const std::vector<std::string>& keys) {
    // The whole script is queued first because FieldEditor returns only when the entry ends. Keys
    // queued with Type are not type-ahead, so the flush at the start of an entry leaves them
    // alone.
    for (const std::string& key : keys) machine.keyboard.Type(key);
    ShowPrompt(program);
    FieldEditor(program);
  }
  // Reads 25 cells by default, five more than the longest answer, so that a stray character behind
  // the echo is seen too.
  std::string Echo(int length = 25) const {
    return machine.screen.state().RowBytes(kPromptRow, kEchoColumn, length);
  }
  const ScreenSnapshot& screen() const { return machine.screen.state(); }

  MemoryMachine machine;
  Program program{machine.platform()};
};

// The text must not be longer than length: the subtraction is unsigned and would wrap to a huge
// count.
std::string Padded(const std::string& text, int length = 25) {
  return text + std::string(static_cast<std::size_t>(length) - text.size(), ' ');
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> keys;
  std::string fieldText;
  std::string echo;
  int specialKey;
};

class FieldAnswerTest : public FieldEditorTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FieldAnswerTest, StoresCapitalsAndEchoesAsTyped) {
  const AnswerCase& c = GetParam();
  // Starts at 1 so that the 0 checked below proves that Enter or a special key resets it.
  program.field.fieldEmptyEscapes = 1;

  Edit(c.keys);

  EXPECT_EQ(program.field.fieldText, c.fieldText);
  EXPECT_EQ(Echo(), Padded(c.echo));
  EXPECT_EQ(program.keys.specialKey, c.specialKey);
  EXPECT_EQ(program.field.fieldEmptyEscapes, 0);
  EXPECT_TRUE(machine.keyboard.scriptDone());
  EXPECT_EQ(screen().At(kPromptRow, kEchoColumn).attribute, 0x1F);  // the console colours
  EXPECT_FALSE(screen().cursorShown);
}

const std::string kTwenty = "abcdefghijklmnopqrst";

// In "LeadingBlanksRemoved" the first non-blank is at index 2, so two characters are cut; with
// only blanks none is found and the whole text goes. The ignored keys have codes 0, 9, 31 and 255,
// outside the accepted 32 to 254. Ctrl+R (18) is below 32 as well, but special keys are tested
// earlier and end the entry.
INSTANTIATE_TEST_SUITE_P(
    Answers, FieldAnswerTest,
    ::testing::Values(
        AnswerCase{"SmallLetters", {"a", "b", "c", "\r"}, "ABC", "abc", 0},
        AnswerCase{"EnterFirst", {"\r"}, "", "", 0},
        AnswerCase{"LeadingBlanksRemoved", {" ", " ", "A", "B", "\r"}, "AB", "  AB", 0},
        AnswerCase{"TrailingBlankKept", {"A", "B", " ", "\r"}, "AB ", "AB ", 0},
        AnswerCase{"OnlyBlanks", {" ", " ", " ", "\r"}, "", "   ", 0},
        AnswerCase{"BackspaceOnEmptyField", {kBackspace, "x", "\r"}, "X", "x", 0},
        AnswerCase{"BackspaceErasesTheLastEcho", {"a", "b", kBackspace, "\r"}, "A", "a", 0},
        AnswerCase{
            "EchoGoesWhereTheErasedOneWas", {"a", "b", kBackspace, "c", "\r"}, "AC", "ac", 0},
        AnswerCase{"IgnoredKeys",
                   {ExtendedKey(72), ExtendedKey(59), "\t", "\x1f", "\xFF", "a", "\r"},
                   "A",
                   "a",
                   0},
        AnswerCase{"HighCodesUnchanged",
                   {"\x81", "\xE1", "\xFE", "\r"},
                   "\x81\xE1\xFE",
                   "\x81\xE1\xFE",
                   0},
        AnswerCase{"DigitsAndPunctuation", {"1", "-", "z", "\r"}, "1-Z", "1-z", 0},
        AnswerCase{"TwentyCharacters",
                   {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                    "l", "m", "n", "o", "p", "q", "r", "s", "t", "\r"},
                   "ABCDEFGHIJKLMNOPQRST",
                   kTwenty,
                   0},
        AnswerCase{"SpecialKeyEndsTheEntry", {" ", "a", "b", "\x12"}, "AB", " ab", 1},
        AnswerCase{"SpecialKeyOnAnEmptyField", {"\x05"}, "", "", 2}),
    test_cases::CaseName);

struct EscapeCase {
  const char* name;
  int fieldEmptyEscapes;
  std::vector<std::string> keys;
  std::string fieldText;
  int fieldEmptyEscapesAfter;
  std::string echo;
};

class FieldEscapeTest : public FieldEditorTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(FieldEscapeTest, EscapeLeavesAnEmptyFieldOrStartsAgain) {
  const EscapeCase& c = GetParam();
  program.field.fieldEmptyEscapes = static_cast<int16_t>(c.fieldEmptyEscapes);

  Edit(c.keys);

  EXPECT_EQ(program.field.fieldText, c.fieldText);
  EXPECT_EQ(program.field.fieldEmptyEscapes, c.fieldEmptyEscapesAfter);
  EXPECT_EQ(Echo(), Padded(c.echo));
  EXPECT_EQ(screen().RowBytes(kPromptRow, 1, 16), "   First word:  ");
  EXPECT_TRUE(machine.keyboard.scriptDone());
}

// Escape leaves only when the field is empty and the counter is 1, and this exit keeps the counter
// at 1, while Enter sets it to 0. With the counter at 0 the same Escape just redraws the prompt,
// and the "d" begins a new entry.
INSTANTIATE_TEST_SUITE_P(
    Escapes, FieldEscapeTest,
    ::testing::Values(
        EscapeCase{"EmptyFieldLeaves", 1, {kEscape}, "", 1, ""},
        EscapeCase{"TypedTextStartsAgain", 1, {"a", "b", kEscape, "c", "\r"}, "C", 0, "c"},
        EscapeCase{"ThenEscapeOnTheEmptiedFieldLeaves", 1, {"a", kEscape, kEscape}, "", 1, ""},
        EscapeCase{"WithoutEmptyEscapesOnlyClears", 0, {kEscape, "d", "\r"}, "D", 0, "d"},
        EscapeCase{"ErasedBackToEmptyLeaves", 1, {"a", kBackspace, kEscape}, "", 1, ""}),
    test_cases::CaseName);

TEST_F(FieldEditorTest, TheTwentyFirstCharacterDropsTheEntryWithMessage45) {
  std::vector<std::string> keys;
  // Each element is a string of one character, since the script takes one key per entry.
  for (char c : kTwenty + "u") keys.emplace_back(1, c);
  keys.push_back("z");
  keys.push_back("\r");

  Edit(keys);

  // The screen while the editor waits for the key after the 21st.
  ASSERT_EQ(machine.keyboard.waitScreens().size(), 23u);
  const ScreenSnapshot& waiting = machine.keyboard.waitScreens()[21];
  EXPECT_EQ(waiting.RowBytes(kMessageRow), Padded("  ! Too long", 80));
  EXPECT_EQ(waiting.RowBytes(kPromptRow), Padded("   First word:", 80));
  EXPECT_EQ(waiting.visibleCursor, (ScreenPosition{kPromptRow, kEchoColumn}));
  EXPECT_TRUE(waiting.cursorShown);
  EXPECT_EQ(machine.clock.waits(), (std::vector<long>{50, 1000}));

  EXPECT_EQ(program.field.fieldText, "Z");
  EXPECT_EQ(Echo(), Padded("z"));
  // Blanked after the key that followed.
  EXPECT_EQ(screen().RowBytes(kMessageRow), std::string(80, ' '));
  EXPECT_FALSE(program.lines.messagePending);
}

// The 60-character prompt is 49 longer than "First word:", so the echo moves from column 17 to 66.
// Letters a to o fill columns 66 to 80 and p lands in column 1 of the next row. The first
// Backspace removes p; the second finds column 0, steps to column 80 of the row above and removes
// o. Then y takes that cell and z the start of the next row.
TEST_F(FieldEditorTest, BackspaceAfterAnEchoThatRanIntoTheNextRowStepsBackAcrossIt) {
  program.lines.promptText = std::string(60, 'p');  // the echo starts in column 66
  std::vector<std::string> keys;
  for (char c : std::string("abcdefghijklmnop")) keys.emplace_back(1, c);
  keys.push_back(kBackspace);
  keys.push_back(kBackspace);
  keys.push_back("y");
  keys.push_back("z");
  keys.push_back("\r");

  Edit(keys);

  EXPECT_EQ(program.field.fieldText, "ABCDEFGHIJKLMNYZ");
  EXPECT_EQ(screen().RowBytes(kPromptRow, 66, 15), "abcdefghijklmny");
  EXPECT_EQ(screen().RowBytes(kPromptRow + 1, 1, 3), "z  ");
}

TEST_F(FieldEditorTest, KeysTypedAheadAreDroppedOnlyBeforeAnEntry) {
  machine.keyboard.TypeAhead("q")
      .Type("a")
      .TypeAhead("b")
      .TypeAhead(kEscape)
      .TypeAhead("x")
      .Type("c")
      .TypeAhead("d")
      .TypeAhead("\r");
  ShowPrompt(program);
  FieldEditor(program);
  // "q" comes before the entry and "x" before the one that Escape starts; "b" and "d" come
  // between two reads of one entry.
  EXPECT_EQ(program.field.fieldText, "CD");
  // The list of taken keys holds the dropped ones as well as those read, which is how "q" and "x"
  // can be seen to have left the buffer.
  EXPECT_EQ(machine.keyboard.taken(),
            (std::vector<std::string>{"q", "a", "b", kEscape, "x", "c", "d", "\r"}));
  EXPECT_EQ(Echo(), Padded("cd"));
}

}  // namespace
}  // namespace wordview
