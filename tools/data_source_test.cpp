/*
 * Checks the source format through its two public functions and, beneath them, the code page
 * conversion they rely on. Parsing is tested on literal texts, both good ones and ones with a
 * single fault; formatting is tested by parsing its output and comparing. The last two tests load
 * other code pages, first sending bytes to UTF-8 and back, then running a whole source through a
 * page other than the default.
 */
#include "tools/data_source.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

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

// The headings come in reverse order on purpose: their number, not their position, selects the
// slot. Field 3 has nothing after its colon and is still stored, as an empty string.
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

// Each text must give exactly one fault, so a follow-on fault from the same mistake would fail the
// test too. The expected error is only a part of the message, which lets the cases leave out its
// tail or, for settings, its line number.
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
  // The words cover the quoting choices: an inner quote, an empty value, a leading blank and a
  // value already in quotes. The last entry holds the bytes 0x0D and 0x0A, which must be written
  // as characters that do not end a line, or the text would break apart when read back.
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
    // Comparing the formatted texts also covers the kind and the headings, which have no check of
    // their own below. Source line numbers are left out, since they are 0 in the hand-built
    // sources and real after parsing.
    EXPECT_EQ(FormatSource(parsed.source), FormatSource(source));
    // Must stop the test on a mismatch, because the loop below indexes both lists by one count.
    ASSERT_EQ(parsed.source.entries.size(), source.entries.size());
    for (std::size_t i = 0; i < source.entries.size(); ++i) {
      EXPECT_EQ(parsed.source.entries[i].word, source.entries[i].word);
      EXPECT_EQ(parsed.source.entries[i].lines, source.entries[i].lines);
    }
    EXPECT_EQ(parsed.source.fields, source.fields);
  }
}

// Every byte survives a dump and a build in every code page, except code 0 (a blank), the
// codes the code page leaves undefined, and the control codes whose PC glyph is also a letter
// of the code page (which come back as the letter).
TEST(CodePageTextTest, EveryByteSurvivesTheTripThroughUtf8InEveryCodePage) {
  struct Case {
    int page;
    std::set<int> undefined;
    std::map<int, int> becomes;  // control code -> the letter's code it comes back as
  };
  // In these pages the character written for code 20 also sits at 0xF4, and the one for code 21 at
  // 0xF5. Two bytes share one character, so the way back can give only one of them, and it gives
  // the letter's code.
  const std::map<int, int> pilcrowAndSection = {{20, 0xF4}, {21, 0xF5}};
  const Case cases[] = {
      {437, {}, {}},
      {737, {}, {}},
      {775, {}, pilcrowAndSection},
      {850, {}, pilcrowAndSection},
      {852, {}, {{21, 0xF5}}},
      {855, {}, {{21, 0xFD}}},
      {857, {0xD5, 0xE7, 0xF2}, pilcrowAndSection},
      {858, {}, pilcrowAndSection},
      {860, {}, {}},
      {861, {}, {}},
      {862, {}, {}},
      {863, {}, {{20, 0x86}, {21, 0x8F}}},
      {864, {0x9B, 0x9C, 0x9F, 0xA6, 0xA7, 0xFF}, {}},
      {865, {}, {}},
      {866, {}, {}},
      {869, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x93, 0x94}, {{21, 0xF5}}},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<CodePage> page = CodePage::Load(c.page, error);
    ASSERT_TRUE(page) << error;
    std::string all, expected;
    // Starts at 1 because code 0 turns into a blank and is checked separately below. The bytes go
    // into one string, so a single round trip covers the whole page.
    for (int code = 1; code < 256; ++code) {
      if (c.undefined.count(code) != 0) continue;
      all += static_cast<char>(code);
      auto becomes = c.becomes.find(code);
      expected += static_cast<char>(becomes == c.becomes.end() ? code : becomes->second);
    }
    CodePageConversion back = Utf8ToCodePage(CodePageToUtf8(all, *page), *page);
    EXPECT_EQ(back.error, "") << c.page;
    EXPECT_EQ(back.bytes, expected) << c.page;
    // The count and character constructor is needed to get a string holding one zero byte; a plain
    // literal would end at the zero and be empty.
    EXPECT_EQ(CodePageToUtf8(std::string(1, '\0'), *page), " ") << c.page;
    // An undefined code is dumped as U+FFFD, which the way back refuses, so such a byte shows up
    // as an error instead of silently turning into another one.
    for (int code : c.undefined) {
      std::string dumped = CodePageToUtf8(std::string(1, static_cast<char>(code)), *page);
      EXPECT_EQ(dumped, "\xEF\xBF\xBD") << c.page << " code " << code;
      EXPECT_EQ(Utf8ToCodePage(dumped, *page).error,
                "character U+FFFD has no place in code page " + std::to_string(c.page));
    }
  }
}

// Code page 852 has both letters, at 0xA5 and 0x88, and the formatted text differs from the input
// only by the blank line before the entry. Code page 437, the default, has neither; the two faults
// show that parsing goes on after a word that failed to convert.
TEST(CodePageTextTest, ASourceIsWrittenInTheChosenCodePage) {
  std::string error;
  std::optional<CodePage> page852 = CodePage::Load(852, error);
  ASSERT_TRUE(page852) << error;
  const std::string source = "collection D\n= \xC4\x85\n| \xC5\x82\n";  // ą, ł
  ParsedSource parsed = ParseSource(source, *page852);
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  EXPECT_EQ(parsed.source.entries[0].word, "\xA5");
  EXPECT_EQ(parsed.source.entries[0].lines[0], "\x88");
  EXPECT_EQ(FormatSource(parsed.source, *page852), "collection D\n\n= \xC4\x85\n| \xC5\x82\n");
  EXPECT_EQ(ParseSource(source).errors,
            (std::vector<std::string>{"line 2: character U+0105 has no place in code page 437",
                                      "line 3: character U+0142 has no place in code page 437"}));
}

}  // namespace
}  // namespace wordview::tools
