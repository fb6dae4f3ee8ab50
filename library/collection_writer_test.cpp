// The writers of a collection's two files, held to the readers the program reads them with:
// what is written is read back as it was meant, and damaged bytes are read as the program
// reads them.
#include "library/collection_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "library/collection_format.h"
#include "library/text_file.h"
#include "library/text_file_writer.h"
#include "library/word_file.h"
#include "library/word_file_writer.h"
#include "shell/field_writer.h"

namespace wordview {
namespace {

// Each case gives a line, a width and the pieces expected. The blanks at a break are dropped,
// however many there are: "one two   three" at width 8 gives "one two" and "three". Leading blanks
// stay on the first piece, trailing ones vanish, and an empty line still yields one empty piece.
TEST(WrapLineTest, BreaksAtTheLastBlankThatFits) {
  struct Case {
    std::string line;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"short", 10, {"short"}},
      {"exactly ten", 11, {"exactly ten"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two   three", 8, {"one two", "three"}},
      {"abcdefghij klm", 10, {"abcdefghij", "klm"}},
      {"  indented line of text", 12, {"  indented", "line of text"}},
      {"trailing   ", 8, {"trailing"}},
      {"", 5, {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    EXPECT_TRUE(WrapLine(c.line, c.width, lines)) << c.line;
    EXPECT_EQ(lines, c.lines) << c.line;
  }
  std::vector<std::string> lines;
  // The first word has 11 letters, so width 10 offers no blank to break at.
  EXPECT_FALSE(WrapLine("abcdefghijk lm", 10, lines));
  // The only blanks lead the line, and the 11 letters after them would not fit a line of their own
  // either.
  EXPECT_FALSE(WrapLine("   abcdefghijk", 10, lines));
}

// Entries written as a collection come back from the word file's parser and the text file's
// rule with their words, counts, records and lines.
TEST(CollectionWriterTest, WhatIsWrittenIsReadBack) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> lines;
  };
  const Case cases[] = {
      {"one line", {"DOG"}, {{"a dog"}}},
      {"a record and a line", {"CAT"}, {{"1", "2", "3", "4"}}},
      {"two entries take consecutive records",
       {"A", "B, WITH COMMA"},
       {{"x", "y"}, {"p", "q", "r", "s", "t", "u", "v"}}},
      {"twenty-four lines fill eight records", {"FULL"}, {std::vector<std::string>(24, "line")}},
      {"a line of the whole width", {"WIDE"}, {{std::string(kCollectionDLineWidth, 'w')}}},
  };
  for (const Case& c : cases) {
    std::vector<WrittenEntry> entries;
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      // The word goes in encoded and is compared in its plain form below, so the word with a comma
      // shows that the encoding and the parser agree.
      entries.push_back(
          {EncodeStringField(c.words[i]).text, c.lines[i], static_cast<int>(c.lines[i].size())});
    }
    const CollectionFiles files = WriteCollection(entries, kCollectionDLineWidth);
    const WordFileContents read = ParseWordFile(files.wordFile);
    ASSERT_FALSE(read.stop.has_value()) << c.name;
    // The loop below indexes the parsed entries by the case's words, so a wrong count must end the
    // test here.
    ASSERT_EQ(read.entries.size(), c.words.size()) << c.name;
    // Runs on across the entries: in the two-entry case, 2 lines take record 1 and 7 lines take
    // records 2 to 4.
    int nextRecord = 1;
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      const WordFileEntry& entry = read.entries[i];
      EXPECT_EQ(entry.word, c.words[i]) << c.name;
      EXPECT_EQ(entry.lineCount, static_cast<int>(c.lines[i].size())) << c.name;
      std::vector<std::string> shown;
      for (const ShownRecord& record : EntryRecordsShown(entry.lineCount, entry.textRefs)) {
        EXPECT_EQ(record.record, nextRecord++) << c.name;
        const std::string bytes =
            files.textFile.substr(TextRecordOffset(record.record), kTextRecordLength);
        // The last record may be partly used: four lines are shown as 3 from the first record and
        // 1 from the second.
        for (int j = 0; j < record.lines; ++j) {
          std::string line = TextRecordLine(bytes, j, kCollectionDLineWidth);
          // Strips the padding up to the width. On a line of blanks only, the search gives npos,
          // which plus 1 wraps to 0 and empties the line.
          line.erase(line.find_last_not_of(' ') + 1);
          shown.push_back(line);
        }
      }
      EXPECT_EQ(shown, c.lines[i]) << c.name;
    }
    // nextRecord is now one past the last record, so the text file must hold whole records and
    // nothing more: 4 records make 1024 bytes.
    EXPECT_EQ(files.textFile.size(), static_cast<std::size_t>(nextRecord - 1) * kTextRecordLength)
        << c.name;
  }
}

// Word file lines with damaged numbers, read as the program reads them.
TEST(CollectionWriterTest, DamagedWordFileLinesReadAsTheProgramShowsThem) {
  struct Case {
    const char* name;
    int lineCount;
    // Numbers a case leaves out are 0, which ends the records shown.
    std::array<int16_t, kMaxTextRefs> refs;
    std::vector<ShownRecord> shown;
  };
  const Case cases[] = {
      {"line count 0 with a negative record", 0, {-1}, {{-1, 0}}},
      {"line count 0 shows every record up to the first 0", 0, {1, 2, 0, 3}, {{1, 3}, {2, 3}}},
      {"a negative line count", -3, {1}, {{1, 3}}},
      {"a count beyond the records", 30, {4, 5}, {{4, 3}, {5, 3}}},
  };
  for (const Case& c : cases) {
    const WordFileContents read = ParseWordFile(WordFileLine("W", c.lineCount, c.refs));
    ASSERT_EQ(read.entries.size(), 1u) << c.name;
    // The parser keeps the damaged numbers as written; which records are shown is decided
    // afterwards. Of 1, 2, 0, 3 all four come back here, but only records 1 and 2 are shown.
    EXPECT_EQ(read.entries[0].textRefs, c.refs) << c.name;
    EXPECT_EQ(EntryRecordsShown(read.entries[0].lineCount, read.entries[0].textRefs), c.shown)
        << c.name;
  }
}

TEST(TextRecordBytesTest, ThreeLinesOfTheWidthBlankPadded) {
  const std::vector<std::string> lines = {"ab", "cde"};
  const std::string record = TextRecordBytes(lines, 4);
  // Lines are packed by the width, with no separator: at width 4 the second begins at byte 4. The
  // 248 blanks after the two lines also cover the third line, which was not given.
  EXPECT_EQ(record, "ab  cde " + std::string(kTextRecordLength - 8, ' '));
  // Lines of a record are numbered from 0 and come back with their padding.
  EXPECT_EQ(TextRecordLine(record, 1, 4), "cde ");
}

}  // namespace
}  // namespace wordview
