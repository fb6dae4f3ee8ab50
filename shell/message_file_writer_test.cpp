// The message and settings file writers, held to the program's readers of those files: what
// is written is read back as it was, and what no file can hold is refused.
#include "shell/message_file_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/message_file.h"
#include "shell/settings_file.h"
#include "shell/settings_file_writer.h"

namespace wordview {
namespace {

// Compares by parsing instead of by bytes, so the quoting the writer picks is free to differ as
// long as the values return unchanged.
TEST(MessageFileWriterTest, WhatIsWrittenIsReadBack) {
  struct Case {
    const char* name;
    std::vector<std::string> messages;
    std::vector<SectionHeading> headings;
  };
  // The second case holds a comma, leading blanks, an empty message and a lower-case x999, which
  // must not end the messages. The third fills the table to exactly 50, the largest count
  // accepted.
  const Case cases[] = {
      {"plain", {"First word:", "Last word:"}, {{5, "NOTES"}, {0, "MORE"}}},
      {"texts that need quotes",
       {"A, B", "  led by blanks", "", "x999"},
       {{-2, "ONE, TWO"}, {30, ""}}},
      {"all fifty", std::vector<std::string>(kMessageSlots, "m"), {{1, "H"}, {2, "I"}}},
  };
  for (const Case& c : cases) {
    const WrittenFile file = WriteMessageFile(c.messages, c.headings);
    ASSERT_EQ(file.errors, std::vector<std::string>()) << c.name;
    const MessageFileContents read = ParseMessageFile(file.bytes);
    EXPECT_FALSE(read.stop.has_value()) << c.name;
    EXPECT_TRUE(read.sentinelFound) << c.name;
    EXPECT_EQ(read.messages, c.messages) << c.name;
    // Stops the test on a size mismatch, since the loop below indexes both vectors.
    ASSERT_EQ(read.headings.size(), c.headings.size()) << c.name;
    for (std::size_t i = 0; i < c.headings.size(); ++i) {
      EXPECT_EQ(read.headings[i].indent, c.headings[i].indent) << c.name;
      EXPECT_EQ(read.headings[i].text, c.headings[i].text) << c.name;
    }
  }
}

TEST(MessageFileWriterTest, RefusesWhatTheFileCannotHold) {
  struct Case {
    const char* name;
    std::vector<std::string> messages;
    std::string error;
  };
  // Each case breaks a single rule. "X999" sits at index 1, hence "message 2" in the error, and 51
  // is one more than the slots.
  const Case cases[] = {
      {"the sentinel among the messages",
       {"a", "X999"},
       "message 2: the text X999 would end the messages here"},
      {"more than the table holds", std::vector<std::string>(kMessageSlots + 1, "m"),
       "51 messages: the table holds 50"},
  };
  for (const Case& c : cases) {
    const WrittenFile file = WriteMessageFile(c.messages, {{0, "H"}, {0, "I"}});
    // Comparing whole vectors also proves that no second error was added.
    EXPECT_EQ(file.errors, std::vector<std::string>{c.error}) << c.name;
    // "a" was accepted before the sentinel was met, yet none of it may remain in the bytes.
    EXPECT_EQ(file.bytes, "") << c.name;
  }
}

TEST(SettingsFileWriterTest, WhatIsWrittenIsReadBackAndAShortFileIsRefused) {
  std::vector<std::string> fields(kSettingsFieldCount, "field");
  // The trailing blank would be lost without quotes, and the comma in field 10 would split it in
  // two.
  fields[0] = "> ";
  fields[9] = "wordview demo, version 1";
  const WrittenFile file = WriteSettingsFile(fields);
  ASSERT_EQ(file.errors, std::vector<std::string>());
  const SettingsFileContents read = ParseSettingsFile(file.bytes);
  EXPECT_FALSE(read.stop.has_value());
  EXPECT_EQ(read.fields, fields);

  // Ten valid fields remain, so the count is the only error.
  fields.pop_back();
  EXPECT_EQ(WriteSettingsFile(fields).errors,
            std::vector<std::string>{"INIT.DAT needs 11 fields, not 10"});
}

}  // namespace
}  // namespace wordview
