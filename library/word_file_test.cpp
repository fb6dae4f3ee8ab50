/*
 * Feeds literal byte strings to the word file parser and compares what comes back, with no files
 * or program state in between. The parse tests follow the entries read whole, the byte where an
 * entry begins, and the stop that ends a bad read. The last test compares the estimated entry
 * count with the line feeds plus one, capped at kWordListLimit.
 */
#include "library/word_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wordview {
namespace {

TEST(ParseWordFileTest, ReadsEveryEntryWithItsPlace) {
  // The first line is 21 bytes plus CR LF, so the second entry begins at byte 23. The comma inside
  // the quotes belongs to the word and does not end the field.
  WordFileContents contents =
      ParseWordFile("DOG,3,1,0,0,0,0,0,0,0\r\n\"A, B\",4,2,3,0,0,0,0,0,-1\r\n");
  ASSERT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(contents.entries[0].word, "DOG");
  EXPECT_EQ(contents.entries[0].place, 0u);
  EXPECT_EQ(contents.entries[1].word, "A, B");
  EXPECT_EQ(contents.entries[1].lineCount, 4);
  EXPECT_EQ(contents.entries[1].textRefs, (std::array<int16_t, 8>{2, 3, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(contents.entries[1].place, 23u);
  EXPECT_FALSE(contents.stop.has_value());
}

// The stop names the field within its entry, the entry's place and the word read for it.
TEST(ParseWordFileTest, StopsAtTheEntryThatCannotBeRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t entries;
    FileStop stop;
    std::string word;
  };
  // A stop is its code, field and place; the first line takes 21 bytes, so the failing entry
  // begins at 21. The empty line is read as an empty word, field 1, and the data ends at field 2.
  const Case cases[] = {
      {"cut inside an entry", "A,1,1,0,0,0,0,0,0,0\r\nB,3,1\r\n", 1, {62, 4, 21}, "B"},
      {"number out of range", "A,1,1,0,0,0,0,0,0,0\r\nBAD,3,40000", 1, {6, 3, 21}, "BAD"},
      {"empty line after the last entry", "A,1,1,0,0,0,0,0,0,0\r\n\r\n", 1, {62, 2, 21}, ""},
  };
  for (const Case& c : cases) {
    WordFileContents contents = ParseWordFile(c.bytes);
    EXPECT_EQ(contents.entries.size(), c.entries) << c.name;
    EXPECT_EQ(contents.stop, std::optional<FileStop>(c.stop)) << c.name;
    EXPECT_EQ(contents.stoppedEntry.word, c.word) << c.name;
  }
}

TEST(ParseWordFileTest, MoreEntriesThanTheListTakesStopAtNoField) {
  std::string bytes;
  // The loop includes kWordListLimit and so writes one entry too many; at 21 bytes each, the
  // refused one begins 21 bytes before the end.
  for (int i = 0; i <= kWordListLimit; ++i) bytes += "W,1,1,0,0,0,0,0,0,0\r\n";
  WordFileContents contents = ParseWordFile(bytes);
  EXPECT_EQ(contents.entries.size(), static_cast<std::size_t>(kWordListLimit));
  EXPECT_EQ(contents.stop, (FileStop{kErrorOverflow, 0, bytes.size() - 21}));
}

// The likely number of entries is the lines, counted sixteen bytes at a time: line feeds at
// either end of a stretch of sixteen, of 255 stretches and of the bytes, and in every byte.
TEST(LikelyWordFileEntriesTest, OneALineUpToTheListsLimit) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t entries;
  };
  auto feedsAt = [](std::size_t size, std::initializer_list<std::size_t> places) {
    std::string bytes(size, 'x');
    for (std::size_t at : places) bytes[at] = '\n';
    return bytes;
  };
  // 10000 line feeds make 625 stretches, counted in rounds of 255, 255 and 115, so the lane
  // counters reach 255 without wrapping.
  const Case cases[] = {
      {"no bytes", "", 1},
      {"no line feed", std::string(100, 'x'), 1},
      {"the first and the last byte", feedsAt(100, {0, 99}), 3},
      {"at a stretch's ends", feedsAt(48, {15, 16, 31, 32}), 5},
      {"past 255 stretches", feedsAt(16 * 255 + 20, {16 * 255 - 1, 16 * 255, 16 * 255 + 19}), 4},
      {"in the bytes after the last stretch", feedsAt(37, {33, 36}), 3},
      {"every byte", std::string(10000, '\n'), 10001},
      {"more lines than the list takes", std::string(40000, '\n'), 32767},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LikelyWordFileEntries(c.bytes), c.entries) << c.name;
  }
}

}  // namespace
}  // namespace wordview
