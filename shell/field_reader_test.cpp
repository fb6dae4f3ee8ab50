/*
 * Feeds short byte strings to SequentialFieldReader and compares the fields that come out with
 * written-out lists. Read turns a plan of letters into ReadString and ReadNumber calls on one
 * reader, so a case shows both a field's value and where the next field starts. RunCases runs
 * tables of such cases; NumberValues keeps its own table, since there each text is a single field.
 * Plain forms finish in the reader's inline passes and the rest go on to ReadOtherString or
 * ReadOtherNumber, so both routes must follow the same rules.
 */
#include "shell/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordview {
namespace {

// Runs a plan of reads over the bytes: 'S' reads a string field, 'N' a number field, '*' reads
// string fields until no data is left. Each result is the field's value (numbers in decimal);
// a FieldError is recorded as "error <code>" and ends the plan.
std::vector<std::string> Read(const std::string& bytes, const std::string& plan) {
  // The reader only views these bytes; the caller's argument stays alive until Read returns, which
  // is long enough.
  SequentialFieldReader reader(bytes);
  std::vector<std::string> results;
  try {
    for (char step : plan) {
      if (step == 'S') {
        results.push_back(reader.ReadString());
      } else if (step == 'N') {
        results.push_back(std::to_string(reader.ReadNumber()));
      } else {
        while (!reader.AtEnd()) results.push_back(reader.ReadString());
      }
    }
  } catch (const FieldError& error) {
    // Values read before the error stay in the list: "a\r\n" with the plan SS gives a, then error
    // 62.
    results.push_back("error " + std::to_string(error.code()));
  }
  return results;
}

struct Case {
  const char* name;
  std::string bytes;
  std::string plan;
  std::vector<std::string> expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.bytes, c.plan), c.expected) << c.name;
  }
}

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

// The line feed cases turn on the byte before. In "a\n\r\nb,c" the first line feed is dropped, the
// 13 after it goes with it, and the second line feed is kept because it follows a 13, giving
// "a\nb". Trimming comes last, so a kept line feed at the front still goes. The test for an
// opening quote comes before any line feed is dropped, so a quote behind one is ordinary.
TEST(SequentialFieldReaderTest, UnquotedStringFields) {
  RunCases({
      {"one field", "abc", "*", {"abc"}},
      {"comma separates", "a,b", "*", {"a", "b"}},
      {"CR LF lines", "first\r\nsecond\r\n", "*", {"first", "second"}},
      {"CR alone ends a line", "a\rb", "*", {"a", "b"}},
      {"outer spaces trimmed", "   lead and trail   \r\n", "*", {"lead and trail"}},
      {"leading tabs trimmed, trailing tab kept", "\t\tx\t,y", "*", {"x\t", "y"}},
      {"empty line gives empty field", "\r\n\r\nx", "*", {"", "", "x"}},
      {"empty fields between commas", "a,,b", "*", {"a", "", "b"}},
      {"spaces only give empty field", "a,   ,b", "*", {"a", "", "b"}},
      {"trailing comma ends the data", "a,", "*", {"a"}},
      {"byte 0 dropped", std::string("a\0b,c", 5), "*", {"ab", "c"}},
      {"lone LF dropped and does not end the field", "a\nb,c", "*", {"ab", "c"}},
      {"LF-only lines run on until a comma", "one\ntwo\nthree,four", "*", {"onetwothree", "four"}},
      {"CR after a dropped LF dropped too", "a\n\rb,c", "*", {"ab", "c"}},
      {"LF after that CR is kept", "a\n\r\nb,c", "*", {"a\nb", "c"}},
      {"leading kept LF trimmed", "\n\r\nb,c", "*", {"b", "c"}},
      {"a quote inside is an ordinary byte", "say \"hi\",x", "*", {"say \"hi\"", "x"}},
      {"a quote after a dropped LF is not an opening quote", "\n\"q\",x", "*", {"\"q\"", "x"}},
  });
}

// After the closing quote, blanks are skipped and at most one separator is taken. In "abc",,y the
// second comma is left to end an empty field, and in "abc"x,y the x begins the next field.
TEST(SequentialFieldReaderTest, QuotedStringFields) {
  RunCases({
      {"comma kept inside quotes", "\"a,b\",c", "*", {"a,b", "c"}},
      {"spaces kept inside quotes", "\"  keep  \"\r\nx", "*", {"  keep  ", "x"}},
      {"spaces before the opening quote skipped", "   \"x\",y", "*", {"x", "y"}},
      {"line ends kept inside quotes", "\"line\r\nend\n.\"", "*", {"line\r\nend\n."}},
      {"byte 0 dropped inside quotes", std::string("\"a\0b\"", 5), "*", {"ab"}},
      {"spaces then comma after the closing quote", "\"abc\"   ,next", "*", {"abc", "next"}},
      {"line end after the closing quote", "\"abc\"\r\nnext", "*", {"abc", "next"}},
      {"other byte after the closing quote starts the next field",
       "\"abc\"x,y",
       "*",
       {"abc", "x", "y"}},
      {"only one separator consumed", "\"abc\",,y", "*", {"abc", "", "y"}},
      {"end of data ends the value", "\"abc", "*", {"abc"}},
      {"empty quotes", "\"\",x", "*", {"", "x"}},
      {"sentinel between quotes", "\" X999 \"", "*", {" X999 "}},
  });
}

// Blanks alone still count as data for AtEnd, but a read skips them and then finds nothing, hence
// error 62 and not an empty field.
TEST(SequentialFieldReaderTest, EndOfData) {
  // Some byte 26 literals are split because a hex escape takes every hex digit after it: \x1aabc
  // would be one escape.
  RunCases({
      {"nothing at all", "", "S", {"error 62"}},
      {"only spaces", "    ", "S", {"error 62"}},
      {"byte 26 first",
       "\x1a"
       "abc",
       "S",
       {"error 62"}},
      {"byte 26 ends an unquoted field", "a\x1a,b", "*", {"a"}},
      {"byte 26 ends a quoted field",
       "\"a\x1a"
       "b\"",
       "*",
       {"a"}},
      {"byte 26 then a further read",
       "a,\x1a"
       "b",
       "SS",
       {"a", "error 62"}},
      {"past the last field", "a\r\n", "SS", {"a", "error 62"}},
      {"number past the end", "  ", "N", {"error 62"}},
      {"number after the last field", "5\r\n", "NN", {"5", "error 62"}},
  });
}

// The limit counts the bytes kept in the value, and reading stops at 255 without looking at what
// follows. After 255 bytes the line end is still unread and gives an empty field; after 254 the
// loop runs once more and takes it. A closing quote left over in this way opens a quoted field, so
// "tail reads as tail.
TEST(SequentialFieldReaderTest, FieldsTakeAtMost255Bytes) {
  RunCases({
      {"300 bytes split 255 + 45", Repeat('x', 300), "*", {Repeat('x', 255), Repeat('x', 45)}},
      {"exactly 255 then a line end gives an empty field",
       Repeat('x', 255) + "\r\nb",
       "*",
       {Repeat('x', 255), "", "b"}},
      {"254 then a line end", Repeat('x', 254) + "\r\nb", "*", {Repeat('x', 254), "b"}},
      {"skipped leading spaces do not count", "   " + Repeat('x', 255), "*", {Repeat('x', 255)}},
      {"dropped bytes do not count",
       Repeat('x', 254) + std::string(3, '\0') + "y",
       "*",
       {Repeat('x', 254) + "y"}},
      {"opening quote does not count",
       "\"" + Repeat('q', 254) + "\",z",
       "*",
       {Repeat('q', 254), "z"}},
      {"255 quoted bytes leave the closing quote for the next field",
       "\"" + Repeat('q', 255) + "\"tail",
       "*",
       {Repeat('q', 255), "tail"}},
      {"number text of 255 bytes ends there", Repeat('0', 255) + "7", "NN", {"0", "7"}},
  });
}

// Rounding looks at a single decimal digit. 25E-1 has two digits before the point and the exponent
// leaves one, so the whole part is 2 and the 5 behind it makes 3. The sign is applied afterwards,
// so -25E-1 gives -3.
TEST(SequentialFieldReaderTest, NumberValues) {
  struct NumberCase {
    std::string text;
    std::string expected;
  };
  // The range check follows rounding and sign: 32767.5 becomes 32768 and overflows, and &H8000 is
  // 32768, not -32768. The literal with a byte 0 is split because \02 would be one octal escape.
  const std::vector<NumberCase> cases = {
      {"12", "12"},
      {"-12", "-12"},
      {"+7", "7"},
      {"00012", "12"},
      {"2.5", "3"},
      {"-2.5", "-3"},
      {"12.5", "13"},
      {"2.4999", "2"},
      {"0.49999999999999999999999", "0"},
      {"0.5", "1"},
      {".5", "1"},
      {"5.", "5"},
      {"-0.4", "0"},
      {"1E2", "100"},
      {"1e2", "100"},
      {"1.5D1", "15"},
      {"25E-1", "3"},
      {"-25E-1", "-3"},
      {"1E+3", "1000"},
      {"1E", "1"},
      {"1E-", "1"},
      {"0.000000000000000000000000000000000000000000000000001E50", "0"},
      {"0.000000000000000000000000000000000000000000000000006E50", "1"},
      {"123456789012345678901234567890123456789012345678E-46", "12"},
      {"&H1F", "31"},
      {"&h1f", "31"},
      {"&O17", "15"},
      {"&o17", "15"},
      {"&O10", "8"},
      {"&H1g", "1"},
      {"&17", "15"},
      {"&18", "1"},
      {"-&H10", "-16"},
      {"&", "0"},
      {"&H", "0"},
      {"&HG", "0"},
      {"12abc", "12"},
      {"1.2.3", "1"},
      {"abc", "0"},
      {"--5", "0"},
      {"\"5\"", "0"},
      {"1\t2", "12"},
      {"\t-\t3", "-3"},
      {"1\n2", "12"},
      {std::string("1\0"
                   "2",
                   3),
       "1"},
      {"32767", "32767"},
      {"-32768", "-32768"},
      {"32767.4", "32767"},
      {"-32768.4", "-32768"},
      {"&H7FFF", "32767"},
      {"&O77777", "32767"},
      {"32768", "error 6"},
      {"-32769", "error 6"},
      {"32767.5", "error 6"},
      {"-32768.5", "error 6"},
      {"100000", "error 6"},
      {"1E10", "error 6"},
      {"1E99999999999999999999", "error 6"},
      {"&H8000", "error 6"},
      {"&HFFFFFFFFFFFFFFFFFFFF", "error 6"},
      {"-&H8001", "error 6"},
      {"99999999999999999999999999999999999999999999999999", "error 6"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(Read(c.text, "N"), std::vector<std::string>{c.expected}) << "text: " << c.text;
  }
}

// A number with more than nine digits is read again from its start by the general route:
// 0000000000012 gives 12, while 1234567890 overflows. With quotes around 1,2 the comma still
// separates; the first text starts with a quote and is 0, the second starts with its digit and is
// 2.
TEST(SequentialFieldReaderTest, NumberFieldSeparators) {
  RunCases({
      {"comma", "12,Text", "NS", {"12", "Text"}},
      {"spaces then comma", "12   ,Text", "NS", {"12", "Text"}},
      {"spaces then the next field", "12   Text", "NS", {"12", "Text"}},
      {"a space ends the number text", "1 2", "NN", {"1", "2"}},
      {"spaces then a line end", "12  \r\nText", "NS", {"12", "Text"}},
      {"line end", "12\r\nText", "NS", {"12", "Text"}},
      {"leading spaces skipped", "   7,8", "NN", {"7", "8"}},
      {"empty field is 0", ",5", "NN", {"0", "5"}},
      {"empty line is 0", "\r\n5", "NN", {"0", "5"}},
      {"quotes have no meaning", "\"1,2\"", "NN", {"0", "2"}},
      {"rounded heading indent", "12.5,Heading", "NS", {"13", "Heading"}},
      {"byte 26 ends the number",
       "12\x1a"
       "3",
       "NN",
       {"12", "error 62"}},
      {"overflow stops the reads", "40000,1", "NN", {"error 6"}},
      {"negative then comma", "-12,3", "NN", {"-12", "3"}},
      {"negative then the end", "5,-32768", "NN", {"5", "-32768"}},
      {"carriage return alone", "12\r3", "NN", {"12", "3"}},
      {"a line feed alone does not end it", "12\n3,4", "NN", {"123", "4"}},
      {"a point continues it", "12.5,4", "NN", {"13", "4"}},
      {"nine digits overflow", "123456789,1", "NN", {"error 6"}},
      {"ten digits overflow", "1234567890,1", "NN", {"error 6"}},
      {"leading zeros beyond nine digits", "0000000000012,4", "NN", {"12", "4"}},
  });
}

}  // namespace
}  // namespace wordview
