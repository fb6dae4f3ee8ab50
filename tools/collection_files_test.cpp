/*
 * Tests building a collection's two files and dumping them again. Sources are mostly written as
 * text and parsed, then built, and the resulting bytes or errors are compared with exact
 * expectations. The round trips chain build, dump and build, while the last test feeds hand-made
 * files to the dump, to cover record lists the builder would not produce.
 */
#include "tools/collection_files.h"

#include <gtest/gtest.h>

#include "tools/package_files.h"

namespace wordview::tools {
namespace {

// A parse error fails the test through EXPECT but does not end it, because ASSERT cannot be used
// in a function that returns a value.
DataSource Parse(const std::string& text) {
  ParsedSource parsed = ParseSource(text);
  EXPECT_EQ(parsed.errors, std::vector<std::string>());
  return parsed.source;
}

// Gives source lines, each with its "| " mark: (2, "l") yields "| l 1" and "| l 2".
std::string NumberedLines(int count, const std::string& stem) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "| " + stem + " " + std::to_string(i) + "\n";
  return text;
}

TEST(BuildCollectionTest, FillsConsecutiveRecordsThreeLinesEachBlankPadded) {
  DataSource source = Parse(
      "collection D\n"
      "= FOUR\n" +
      NumberedLines(4, "line") + "= ONE\n| only\n");
  BuiltCollection built = BuildCollection(source);
  ASSERT_EQ(built.errors, std::vector<std::string>());
  // Four lines take records 1 and 2, so ONE starts at record 3 although record 2 has two lines
  // free.
  EXPECT_EQ(built.files.wordFile,
            "FOUR,4,1,2,0,0,0,0,0,0\r\n"
            "ONE,1,3,0,0,0,0,0,0,0\r\n");
  ASSERT_EQ(built.files.textFile.size(), 3u * 256);
  // Records count from 1 and lines from 0, as in LinePlace: field(2, 1) starts at 256 + 75 = 331.
  auto field = [&](int record, int line) {
    return built.files.textFile.substr((record - 1) * 256 + line * 75, 75);
  };
  EXPECT_EQ(field(1, 0), "line 1" + std::string(69, ' '));
  EXPECT_EQ(field(1, 2), "line 3" + std::string(69, ' '));
  EXPECT_EQ(field(2, 0), "line 4" + std::string(69, ' '));
  EXPECT_EQ(field(2, 1), std::string(75, ' '));
  EXPECT_EQ(field(3, 0), "only" + std::string(71, ' '));
  // Three lines of 75 end at 225; the 31 bytes left of the 256 must be blank too.
  EXPECT_EQ(built.files.textFile.substr(225, 31), std::string(31, ' '));
}

TEST(BuildCollectionTest, WrapsAtTheWidthOfItsCollection) {
  std::string words;
  for (int i = 0; i < 16; ++i) words += "word ";  // 80 characters with the last blank
  for (char letter : {'D', 'R'}) {
    DataSource source = Parse(std::string("collection ") + letter + "\n= W\n| " + words + "\n");
    BuiltCollection built = BuildCollection(source);
    ASSERT_EQ(built.errors, std::vector<std::string>()) << letter;
    int width = LayoutOf(letter).lineWidth;
    EXPECT_EQ(built.files.wordFile, "W,2,1,0,0,0,0,0,0,0\r\n") << letter;
    std::string first = built.files.textFile.substr(0, static_cast<std::size_t>(width));
    // Fifteen words with the blanks between them take 15 * 5 - 1 = 74 characters, and a sixteenth
    // would need 79. Both widths therefore break at the same place and differ only in the padding.
    EXPECT_EQ(first, words.substr(0, 74) + std::string(static_cast<std::size_t>(width) - 74, ' '))
        << letter;
  }
}

TEST(BuildCollectionTest, RefusesWhatTheProgramCannotShowOrTheFilesCannotHold) {
  // One character wider than a line of collection D, with no blank to break at.
  std::string tooWide = "| " + std::string(76, 'x') + "\n";
  // `error` need only be a part of the message. The wrapped case has 23 short lines and one of 70
  // + 1 + 10 = 81 characters, which breaks in two and makes 25. In the quote cases, a comma forces
  // quotes around a word that has its own, and the outer pair of ""QUOTED"" belongs to the
  // source's notation, leaving a word that starts with a quote.
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {"collection D\n= EMPTY\n", "line 2: entry 1 (EMPTY): an entry needs at least one text line"},
      {"collection D\n= LONG\n" + NumberedLines(25, "l"),
       "line 2: entry 1 (LONG): 25 lines, more than the 24 an entry can hold"},
      {"collection D\n= WRAPPED\n" + NumberedLines(23, "l") + "| " + std::string(70, 'a') + " " +
           std::string(10, 'b') + "\n",
       "25 lines after wrapping"},
      {"collection D\n= WIDE\n" + tooWide,
       "entry 1 (WIDE): a line holds a word longer than 75 characters"},
      {"collection D\n= SAY \"HI\", ALL\n| x\n", "the word needs double quotes"},
      {"collection D\n= \"\"QUOTED\"\"\n| x\n", "the word begins with a double quote"},
  };
  for (const Case& c : cases) {
    BuiltCollection built = BuildCollection(Parse(c.source));
    // Exactly one error: a refused entry must not set off further messages.
    ASSERT_EQ(built.errors.size(), 1u) << c.source;
    EXPECT_NE(built.errors[0].find(c.error), std::string::npos) << built.errors[0];
    EXPECT_EQ(built.files.wordFile, "");
  }
  // A line of 76 characters fits collection R.
  EXPECT_EQ(BuildCollection(Parse("collection R\n= WIDE\n" + tooWide)).errors,
            std::vector<std::string>());
}

TEST(BuildCollectionTest, RefusesMoreEntriesThanTheWordListTakes) {
  DataSource source;
  // One line an entry, so 32767 entries also use up records 1 to 32767 and meet both limits
  // exactly. The source line of 0 keeps "line ..." out of the expected labels.
  source.entries.assign(32767, SourceEntry{"W", {"x"}, 0});
  EXPECT_EQ(BuildCollection(source).errors, std::vector<std::string>());
  source.entries.push_back(SourceEntry{"W", {"x"}, 0});
  // The extra entry would start at record 32768, already past the limit, so the crossing test
  // stays silent and only the entry count is reported.
  EXPECT_EQ(BuildCollection(source).errors,
            std::vector<std::string>{"32768 entries: the program's word list takes 32767"});

  // Three records an entry: entry 10923 would need records 32767 to 32769.
  source.entries.assign(10923, SourceEntry{"W", std::vector<std::string>(9, "x"), 0});
  EXPECT_EQ(BuildCollection(source).errors,
            std::vector<std::string>{
                "entry 10923 (W): its records would pass record 32767, the highest number a "
                "word file can name"});
  // The 10922 entries left end at record 10922 * 3 = 32766, just inside the limit.
  source.entries.pop_back();
  EXPECT_EQ(BuildCollection(source).errors, std::vector<std::string>());
}

// Building, dumping and building again gives the same files, and the dump of a source in its
// canonical form is that source.
void ExpectRoundTrip(const std::string& canonical) {
  // `canonical` must already be laid out as FormatSource writes it, blank lines between entries
  // included, or the text comparison fails. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  DataSource source = Parse(canonical);
  BuiltCollection built = BuildCollection(source);
  ASSERT_EQ(built.errors, std::vector<std::string>());
  DumpedCollection dumped =
      DumpCollection(source.collection, built.files.wordFile, built.files.textFile);
  ASSERT_EQ(dumped.errors, std::vector<std::string>());
  EXPECT_EQ(FormatSource(dumped.source), canonical);
  BuiltCollection again = BuildCollection(dumped.source);
  EXPECT_EQ(again.files.wordFile, built.files.wordFile);
  EXPECT_EQ(again.files.textFile, built.files.textFile);
}

TEST(RoundTripTest, AwkwardEntries) {
  // The quoted words would lose their outer blanks, or be empty, without the quotes. Empty lines
  // at the start and end of an entry must survive through its line count. Twenty-four lines fill
  // all eight record slots. The last line ends in a no-break space, bytes C2 A0, which the
  // trimming of blanks must leave alone.
  ExpectRoundTrip(
      "collection D\n"
      "\n= O\"NEIL\n| a quote inside the word\n"
      "\n= COMMA, THE\n| a comma inside the word\n"
      "\n= \"  LEADING\"\n| blanks before the word\n"
      "\n= \"TRAILING \"\n| a blank after the word\n"
      "\n= \"\"\n| an empty word\n"
      "\n= EMPTY LINES\n|\n| between\n|\n|\n| and around\n|\n"
      "\n= TWENTY-FOUR\n" +
      NumberedLines(24, "line") +
      "\n= GLYPHS \xE2\x94\x80\n| \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9 \xC2\xA0\n");
  // Entry 2 has a single empty line, which is not the same as no lines: it still counts 1 and
  // takes a record.
  ExpectRoundTrip("collection R\n\n= 1\n" + NumberedLines(24, "note") + "\n= 2\n|\n");
}

TEST(RoundTripTest, DemoCollections) {
  for (const char* name : {"collection-d.txt", "collection-r.txt"}) {
    std::optional<std::string> text =
        ReadToolInput(std::string(WORDVIEW_SOURCE_DIR) + "/examples/demo/src/" + name).bytes;
    ASSERT_TRUE(text) << name;
    DataSource source = Parse(*text);
    // A lower bound, so that a file parsed to few or no entries cannot pass the comparisons below
    // unnoticed.
    EXPECT_GE(source.entries.size(), source.collection == 'D' ? 150u : 3u);
    BuiltCollection built = BuildCollection(source);
    ASSERT_EQ(built.errors, std::vector<std::string>()) << name;
    DumpedCollection dumped =
        DumpCollection(source.collection, built.files.wordFile, built.files.textFile);
    ASSERT_EQ(dumped.errors, std::vector<std::string>()) << name;
    // The demo files need not be in canonical form, so the round trip starts from the formatted
    // dump instead of their own text.
    ExpectRoundTrip(FormatSource(dumped.source));
    ASSERT_EQ(dumped.source.entries.size(), source.entries.size());
    // Words and lines are compared one by one, since the dump sets no sourceLine.
    for (std::size_t i = 0; i < source.entries.size(); ++i) {
      EXPECT_EQ(dumped.source.entries[i].word, source.entries[i].word) << name;
      EXPECT_EQ(dumped.source.entries[i].lines, source.entries[i].lines) << name;
    }
  }
}

// A dump shows what the program would show, also for files the tool did not build.
TEST(DumpCollectionTest, FollowsTheRecordsAsTheProgramShowsThem) {
  // Two records whose lines start with a1 to a3 and b1 to b3; the third line of record 2, at 256 +
  // 150, is then overwritten with zero bytes.
  std::string text(2 * 256, ' ');
  for (int record = 0; record < 2; ++record) {
    for (int line = 0; line < 3; ++line) {
      text.replace(static_cast<std::size_t>(record * 256 + line * 75), 2,
                   std::string(1, static_cast<char>('a' + record)) + std::to_string(line + 1));
    }
  }
  text.replace(256 + 150, 75, std::string(75, '\0'));
  // In turn: a count that ends within the second record; a count of 7 with only six lines to show;
  // a count of 0, which shows every line of the listed records, in slot order and not record
  // order; record 9, beyond the file, giving blank lines; and a 0 in the first slot, which hides
  // the record after it.
  struct Case {
    std::string wordLine;
    std::vector<std::string> lines;
  } cases[] = {
      {"W,4,1,2,0,0,0,0,0,0", {"a1", "a2", "a3", "b1"}},
      {"W,7,1,2,0,0,0,0,0,0", {"a1", "a2", "a3", "b1", "b2", ""}},
      {"W,0,2,1,0,0,0,0,0,0", {"b1", "b2", "", "a1", "a2", "a3"}},
      {"W,2,9,0,0,0,0,0,0,0", {"", ""}},
      {"W,3,0,1,0,0,0,0,0,0", {}},
  };
  for (const Case& c : cases) {
    DumpedCollection dumped = DumpCollection('D', c.wordLine + "\r\n", text);
    ASSERT_EQ(dumped.errors, std::vector<std::string>()) << c.wordLine;
    ASSERT_EQ(dumped.source.entries.size(), 1u);
    EXPECT_EQ(dumped.source.entries[0].lines, c.lines) << c.wordLine;
  }
  DumpedCollection negative = DumpCollection('D', "W,3,-1,0,0,0,0,0,0,0\r\n", text);
  EXPECT_EQ(negative.errors, std::vector<std::string>{"entry 1 (W): negative record number -1"});
  // The second entry breaks off after its third field, so its word is known and quoted in the
  // error.
  DumpedCollection cut = DumpCollection('D', "W,3,1,0,0,0,0,0,0,0\r\nV,3,1\r\n", text);
  EXPECT_EQ(cut.errors, std::vector<std::string>{"entry 2 (V): the file ends inside the entry"});
}

}  // namespace
}  // namespace wordview::tools
