/*
 * Tests the message and settings files in both directions: the exact bytes written, the sources
 * refused, and the errors a dump reports for bytes that cannot be loaded. The round trip starts
 * from the demo sources, builds, dumps and, for the messages, builds again, so the writer and the
 * parser are held to one format.
 */
#include "tools/message_files.h"

#include <gtest/gtest.h>

#include "tools/package_files.h"

namespace wordview::tools {
namespace {

DataSource DemoSource(const std::string& name) {
  // ASSERT macros need a function that returns void, so a missing file is only recorded here and
  // parsing goes on with an empty text.
  std::optional<std::string> text =
      ReadToolInput(std::string(WORDVIEW_SOURCE_DIR) + "/examples/demo/src/" + name).bytes;
  EXPECT_TRUE(text) << name;
  ParsedSource parsed = ParseSource(text.value_or(""));
  EXPECT_EQ(parsed.errors, std::vector<std::string>()) << name;
  return parsed.source;
}

TEST(MessageFileTest, WritesOneFieldALineThenTheSentinelAndTheHeadings) {
  DataSource source;
  source.kind = SourceKind::kMessages;
  source.fields = {"First", "With, comma", " padded"};
  source.headings = {SourceHeading{12, "ONE"}, SourceHeading{0, ""}};
  BuiltFile built = BuildMessageFile(source);
  ASSERT_EQ(built.errors, std::vector<std::string>());
  // A comma or a leading blank puts the text in quotes, while an empty heading text leaves nothing
  // after the comma, as in "0,".
  EXPECT_EQ(built.bytes, "First\r\n\"With, comma\"\r\n\" padded\"\r\nX999\r\n12,ONE\r\n0,\r\n");
}

TEST(MessageFileTest, RefusesASentinelAmongTheMessagesAndMoreThanFifty) {
  DataSource source;
  source.kind = SourceKind::kMessages;
  source.fields = {"one", "X999"};
  EXPECT_EQ(BuildMessageFile(source).errors,
            std::vector<std::string>{"message 2: the text X999 would end the messages here"});
  source.fields.assign(51, "m");
  EXPECT_EQ(BuildMessageFile(source).errors,
            std::vector<std::string>{"51 messages: the table holds 50"});
  // Only the exact text X999 is refused: another case or a longer text passes.
  source.fields = {"x999", "X9990"};
  EXPECT_EQ(BuildMessageFile(source).errors, std::vector<std::string>());
}

TEST(MessageFileTest, DemoMessagesAndSettingsRoundTrip) {
  DataSource messages = DemoSource("messages.txt");
  ASSERT_EQ(messages.fields.size(), 45u);
  BuiltFile built = BuildMessageFile(messages);
  ASSERT_EQ(built.errors, std::vector<std::string>());
  DumpedSource dumped = DumpMessageFile(built.bytes);
  ASSERT_EQ(dumped.errors, std::vector<std::string>());
  EXPECT_EQ(FormatSource(dumped.source), FormatSource(messages));
  EXPECT_EQ(BuildMessageFile(dumped.source).bytes, built.bytes);

  DataSource settings = DemoSource("settings.txt");
  BuiltFile init = BuildSettingsFile(settings);
  ASSERT_EQ(init.errors, std::vector<std::string>());
  DumpedSource dumpedSettings = DumpSettingsFile(init.bytes);
  ASSERT_EQ(dumpedSettings.errors, std::vector<std::string>());
  EXPECT_EQ(dumpedSettings.source.fields, settings.fields);
  // The trailing blank must survive both writing and reading.
  EXPECT_EQ(dumpedSettings.source.fields[0], "> ");
}

TEST(MessageFileTest, DumpReportsFilesTheProgramCannotLoad) {
  EXPECT_EQ(DumpMessageFile("one\r\ntwo\r\n").errors,
            std::vector<std::string>{"the file ends too early"});
  EXPECT_EQ(DumpMessageFile("one\r\nX999\r\n99999,H\r\n0,\r\n").errors,
            std::vector<std::string>{"a number outside -32768 to 32767"});
  // Exactly 100 fields use up the search limit before the data runs out, so the error is the
  // missing sentinel. The two-field file above runs out first and reports the early end instead.
  std::string noSentinel;
  for (int i = 0; i < 100; ++i) noSentinel += "m\r\n";
  EXPECT_EQ(DumpMessageFile(noSentinel).errors,
            std::vector<std::string>{"no X999 in the first 100 fields"});
  EXPECT_EQ(DumpSettingsFile("a,b,c\r\n").errors,
            std::vector<std::string>{"the file ends too early (after 3 fields)"});
}

}  // namespace
}  // namespace wordview::tools
