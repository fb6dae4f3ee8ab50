/*
 * Checks ParseScript from both sides: scripts it must accept, compared action by action, and
 * scripts it must refuse, compared by line number and a part of the message. ParseScript returns a
 * variant, so accepted scripts are read as its Script and refused ones as its ScriptError. No
 * program is run; the scripts are literals or strings built in memory. Line numbers count from 1
 * and include comment and blank lines.
 */
#include "tools/script/script_format.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace wordview::script {
namespace {

// Parses with a default CodePage. ADD_FAILURE only records the problem, since a fatal ASSERT
// cannot stand in a function that returns a value; the caller then goes on with an empty Script.
Script Parsed(const std::string& text) {
  auto parsed = ParseScript(text, CodePage());
  if (auto* error = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<Script>(parsed);
}

TEST(ScriptFormatTest, EachLineBecomesItsAction) {
  const Script script = Parsed(
      "# a comment, then a blank line\n"
      "\n"
      "handoff delay-factor 1\n"
      "handoff 5 2\n"
      "key Enter\n"
      "  key   F5  \r\n"
      "type AB\n"
      "wait 1.5s\n"
      "wait 250ms\n"
      "shot menu-1\n"
      "expect \"Your \\\"choice\\\":\" 20\n"
      "expect \"anywhere\"\n"
      "expect-handoff request 4\n"
      "expect-printed \"ZIP\"\n"
      "expect-end handoff\n"
      "type \"two  blanks \"\n");
  // A byte may be given by name or by number, so `handoff 5 2` must land in the display kind byte.
  // An empty optional equals no value, so a dropped line fails here.
  EXPECT_EQ(script.startBlock[kHandOffDelayFactorByte], 1);
  EXPECT_EQ(script.startBlock[kHandOffDisplayKindByte], 2);
  // `expect-handoff request 4` is only an expectation and must leave the start value of that byte
  // unset.
  EXPECT_FALSE(script.startBlock[kHandOffRequestByte].has_value());

  struct Expected {
    int line;
    ActionKind kind;
    std::string detail;  // key, name or text
    long number;         // counts, row or value
  };
  const Expected expected[] = {
      {5, ActionKind::kKey, "\r", 0},
      {6, ActionKind::kKey, ExtendedKey(63), 0},
      {7, ActionKind::kKey, "A", 0},
      {7, ActionKind::kKey, "B", 0},
      {8, ActionKind::kWait, "", 15000},
      {9, ActionKind::kWait, "", 2500},
      {10, ActionKind::kShot, "menu-1", 0},
      {11, ActionKind::kExpect, "Your \"choice\":", 20},
      {12, ActionKind::kExpect, "anywhere", 0},
      {13, ActionKind::kExpectHandOff, "", 4},
      {14, ActionKind::kExpectPrinted, "ZIP", 0},
      {15, ActionKind::kExpectEnd, "", 0},
  };
  // The 12 are the keys of the last line, blanks included: 3 + 2 + 6 + 1. A wrong count has to end
  // the test here, because the loop below indexes the actions without another check.
  ASSERT_EQ(script.actions.size(), std::size(expected) + 12);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Action& action = script.actions[i];
    const Expected& want = expected[i];
    SCOPED_TRACE("action " + std::to_string(i));
    EXPECT_EQ(action.line, want.line);
    EXPECT_EQ(action.kind, want.kind);
    switch (want.kind) {
      case ActionKind::kKey:
        EXPECT_EQ(action.key, want.detail);
        break;
      case ActionKind::kWait:
        EXPECT_EQ(action.counts, want.number);
        break;
      case ActionKind::kShot:
        EXPECT_EQ(action.name, want.detail);
        break;
      case ActionKind::kExpect:
        EXPECT_EQ(action.text, want.detail);
        EXPECT_EQ(action.row, want.number);
        break;
      case ActionKind::kExpectHandOff:
        EXPECT_EQ(action.offset, kHandOffRequestByte);
        EXPECT_EQ(action.value, want.number);
        break;
      case ActionKind::kExpectPrinted:
        EXPECT_EQ(action.text, want.detail);
        break;
      case ActionKind::kExpectEnd:
        EXPECT_EQ(action.end, RunEnd::kHandOff);
        break;
    }
  }
  // Joins the one-key actions of the last line, to show that the quotes keep both the double blank
  // and the blank at the end.
  std::string typed;
  for (std::size_t i = std::size(expected); i < script.actions.size(); ++i) {
    typed += script.actions[i].key;
  }
  EXPECT_EQ(typed, "two  blanks ");
}

TEST(ScriptFormatTest, TypedTextBecomesTheCodePagesBytes) {
  std::string error;
  std::optional<CodePage> page = CodePage::Load(850, error);
  ASSERT_TRUE(page) << error;
  auto parsed = ParseScript("type CRÈME\n", *page);
  ASSERT_TRUE(std::holds_alternative<Script>(parsed));
  std::string typed;
  for (const Action& action : std::get<Script>(parsed).actions) typed += action.key;
  // È takes two bytes in UTF-8 but is the single byte 0xD4 in code page 850. The escape ends
  // before M, which is no hex digit.
  EXPECT_EQ(typed, "CR\xd4ME");
}

struct BadCase {
  const char* script;
  int line;
  const char* message;  // a part of the message
};

TEST(ScriptFormatTest, ProblemsNameTheirLine) {
  // Several cases stand just past a limit: 3601 s against an hour, rows 0 and 26 around 1 to 25,
  // value 256 after 255. `nans` is "nan" with the unit s, which a floating-point reader can take
  // for a number.
  const BadCase cases[] = {
      {"key Enter\nkey Retrun\n", 2, "unknown key name 'Retrun'"},
      {"key\n", 1, "key needs one key name"},
      {"key Enter Enter\n", 1, "key needs one key name"},
      {"# fine\nwait 2\n", 2, "bad wait '2'"},
      {"wait -1s\n", 1, "bad wait"},
      {"wait 2h\n", 1, "bad wait"},
      {"wait 3601s\n", 1, "of at most an hour"},
      {"wait nans\n", 1, "bad wait"},
      {"shot ../up\n", 1, "shot needs one name"},
      {"shot\n", 1, "shot needs one name"},
      {"expect Your\n", 1, "expect needs a quoted text"},
      {"expect \"open\n", 1, "expect needs a quoted text"},
      {"expect \"x\" 26\n", 1, "row is a number from 1 to 25"},
      {"expect \"x\" 0\n", 1, "row is a number from 1 to 25"},
      {"expect-handoff 16 1\n", 1, "needs a byte of the hand-off block"},
      {"expect-handoff request 256\n", 1, "value from 0 to 255"},
      {"expect-end later\n", 1, "one of quit, handoff, fatal or waiting"},
      {"key 1\nhandoff request 3\n", 2, "before the first action"},
      {"type\n", 1, "type needs a text"},
      {"type 5 €\n", 1, "type: "},
      {"press Enter\n", 1, "unknown action 'press'"},
  };
  for (const BadCase& c : cases) {
    auto parsed = ParseScript(c.script, CodePage());
    auto* error = std::get_if<ScriptError>(&parsed);
    ASSERT_NE(error, nullptr) << c.script;
    EXPECT_EQ(error->line, c.line) << c.script;
    EXPECT_NE(error->message.find(c.message), std::string::npos)
        << c.script << " gave: " << error->message;
  }
}

TEST(ScriptFormatTest, TenMegabytesOfKeysAreRefusedAtTheLineThatPassesTheLimit) {
  const std::string manyKeys =
      "key Enter\n" + std::string(kMostKeys, 'k').insert(0, "type ") + "\n";
  auto parsed = ParseScript(manyKeys, CodePage());
  auto* error = std::get_if<ScriptError>(&parsed);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->line, 2);
  EXPECT_NE(error->message.find("more than 65536 keys"), std::string::npos) << error->message;

  std::string tenMegabytes = "# keys\n";
  while (tenMegabytes.size() < (10u << 20)) tenMegabytes += "key Space\n";
  parsed = ParseScript(tenMegabytes, CodePage());
  // The assignment replaced the variant's value, so the pointer has to be fetched again.
  error = std::get_if<ScriptError>(&parsed);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->line, 2 + static_cast<int>(kMostKeys));
}

}  // namespace
}  // namespace wordview::script
