/*
 * Checks the parser on in-memory bytes: one whole file, then files that end early, hold a bad
 * number or lack the sentinel.
 */
#include "shell/message_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wordview {
namespace {

// The quoted comma stays inside message 2, and a negative indent is accepted.
TEST(ParseMessageFileTest, ReadsMessagesUpToTheSentinelAndBothHeadings) {
  MessageFileContents contents =
      ParseMessageFile("One\r\n\"Two, three\"\r\nX999\r\n4,H1\r\n-2,H2\r\n");
  EXPECT_EQ(contents.messages, (std::vector<std::string>{"One", "Two, three"}));
  EXPECT_TRUE(contents.sentinelFound);
  ASSERT_EQ(contents.headings.size(), 2u);
  EXPECT_EQ(contents.headings[0].indent, 4);
  EXPECT_EQ(contents.headings[0].text, "H1");
  EXPECT_EQ(contents.headings[1].indent, -2);
  EXPECT_EQ(contents.headings[1].text, "H2");
  EXPECT_FALSE(contents.stop.has_value());
}

// Where reading stops, counted in fields of the whole file, at the byte where the field begins.
TEST(ParseMessageFileTest, StopsAtTheFieldThatCannotBeRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t messages;
    bool sentinel;
    std::size_t headings;
    std::optional<FileStop> stop;
  };
  // In the out-of-range case "a" takes bytes 0 to 2 and "X999" bytes 3 to 8, so 40000 is field 3
  // at byte 9. The byte 26 literal is split because \x1a2 would be taken as one longer hex escape.
  // In the last case each comma ends an empty field, so 100 empty messages are read and the search
  // gives up without a stop.
  const Case cases[] = {
      {"ends among the messages", "a\r\nb\r\n", 2, false, 0, FileStop{62, 3, 6}},
      {"empty file", "", 0, false, 0, FileStop{62, 1, 0}},
      {"indent out of range", "a\r\nX999\r\n40000,H\r\n", 1, true, 0, FileStop{6, 3, 9}},
      {"second heading's text missing", "X999\r\n1,H\r\n2", 0, true, 1, FileStop{62, 5, 12}},
      {"byte 26 ends the data",
       "a\r\nX999\r\n1,H\x1a"
       "2,J\r\n",
       1, true, 1, FileStop{62, 5, 12}},
      {"no sentinel in 100 fields", std::string(120, ','), 100, false, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    MessageFileContents contents = ParseMessageFile(c.bytes);
    EXPECT_EQ(contents.messages.size(), c.messages) << c.name;
    EXPECT_EQ(contents.sentinelFound, c.sentinel) << c.name;
    EXPECT_EQ(contents.headings.size(), c.headings) << c.name;
    EXPECT_EQ(contents.stop, c.stop) << c.name;
  }
}

}  // namespace
}  // namespace wordview
