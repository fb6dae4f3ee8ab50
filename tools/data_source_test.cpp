#include "tools/data_source.h"

#include <gtest/gtest.h>

#include "tools/code_page_text.h"

namespace wordview::tools {
namespace {

TEST(DataSourceTest, ReadsEntriesWithQuotedWordsEmptyLinesAndComments) {
  ParsedSource parsed = ParseSource(
      "# a comment before the header\n"
      "collection R\n"
      "\n"
      "=   SPACED OUT   \n"
      "| first\n"
      "|\n"
      "|   indented\n"
      "# a comment between entries\n"
      "= \"  KEEP BLANKS \"\n"
      "| caf\xC3\xA9 \xE2\x94\x80\n");
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  const DataSource& source = parsed.source;
  EXPECT_EQ(source.kind, SourceKind::kCollection);
  EXPECT_EQ(source.collection, 'R');
  ASSERT_EQ(source.entries.size(), 2u);
  EXPECT_EQ(source.entries[0].word, "SPACED OUT");
  EXPECT_EQ(source.entries[0].lines, (std::vector<std::string>{"first", "", "  indented"}));
  EXPECT_EQ(source.entries[0].sourceLine, 4);
  EXPECT_EQ(source.entries[1].word, "  KEEP BLANKS ");
  EXPECT_EQ(source.entries[1].lines, (std::vector<std::string>{"caf\x82 \xC4"}));
}

TEST(DataSourceTest, ReadsMessagesAndHeadings) {
  ParsedSource parsed = ParseSource(
      "messages\n"
      "1: First\n"
      "2: \"  padded \"\n"
      "3:\n"
      "heading 2: 12 SECOND HEADING\n"
      "heading 1: -3 \" first\"\n");
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  EXPECT_EQ(parsed.source.fields, (std::vector<std::string>{"First", "  padded ", ""}));
  EXPECT_EQ(parsed.source.headings[0].indent, -3);
  EXPECT_EQ(parsed.source.headings[0].text, " first");
  EXPECT_EQ(parsed.source.headings[1].indent, 12);
  EXPECT_EQ(parsed.source.headings[1].text, "SECOND HEADING");
}

TEST(DataSourceTest, ReportsEachFaultWithItsLine) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 0: the source is empty"},
      {"words\n", "line 1: the first line must be"},
      {"collection D\n| orphan\n", "line 2: a text line before the first \"= WORD\" line"},
      {"collection D\n= A\nno marker\n", "line 3: expected \"= WORD\", \"| text\""},
      {"collection D\n= A\n| tab\there\n", "line 3: character U+0009 has no place"},
      {"collection D\n= \xE2\x82\xAC\n", "line 2: character U+20AC has no place"},
      {"collection D\n= A\n| \xC3\n", "line 3: the text is not valid UTF-8"},
      {"messages\n1: a\n3: c\n", "line 3: expected field number 2"},
      {"messages\nheading 3: 1 x\n", "line 2: there are two headings"},
      {"messages\nheading 1: wide x\n", "line 2: a heading starts with its indent"},
      {"messages\nheading 1: 40000 x\n", "line 2: a heading starts with its indent"},
      {"settings\n1: a\n2: b\n", "a settings source has exactly 11 fields, this one 2"},
  };
  for (const Case& c : cases) {
    ParsedSource parsed = ParseSource(c.text);
    ASSERT_EQ(parsed.errors.size(), 1u) << c.text;
    EXPECT_NE(parsed.errors[0].find(c.error), std::string::npos)
        << c.text << "\ngot: " << parsed.errors[0];
  }
}

// The canonical form is what dump writes; reading it back must give the same source.
TEST(DataSourceTest, CanonicalFormReadsBackTheSameSource) {
  DataSource collection;
  collection.collection = 'D';
  collection.entries = {
      {"O\"NEIL", {"a", "", "  b"}, 0},
      {"", {"empty word"}, 0},
      {" LEAD", {"x"}, 0},
      {"\"BOTH\"", {"y"}, 0},
      {"\x01\x0D\x0A\xFF", {"\x01\x0D\x0A\xFF glyphs"}, 0},
  };
  DataSource messages;
  messages.kind = SourceKind::kMessages;
  messages.fields = {"one", "", " two "};
  messages.headings = {SourceHeading{5, "H1"}, SourceHeading{-1, ""}};
  for (const DataSource& source : {collection, messages}) {
    ParsedSource parsed = ParseSource(FormatSource(source));
    ASSERT_EQ(parsed.errors, std::vector<std::string>()) << FormatSource(source);
    EXPECT_EQ(FormatSource(parsed.source), FormatSource(source));
    ASSERT_EQ(parsed.source.entries.size(), source.entries.size());
    for (std::size_t i = 0; i < source.entries.size(); ++i) {
      EXPECT_EQ(parsed.source.entries[i].word, source.entries[i].word);
      EXPECT_EQ(parsed.source.entries[i].lines, source.entries[i].lines);
    }
    EXPECT_EQ(parsed.source.fields, source.fields);
  }
}

TEST(CodePageTextTest, EveryByteSurvivesTheTripThroughUtf8ExceptZero) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  Cp437Conversion back = Utf8ToCp437(Cp437ToUtf8(all));
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.bytes, all);
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

}  // namespace
}  // namespace wordview::tools
