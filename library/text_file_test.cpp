/*
 * Checks in small tables which records and how many of their lines an entry shows, and how one
 * line is cut from a record's bytes. All input is literal values, so no text file is needed.
 */
#include "library/text_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace wordview {
namespace {

TEST(EntryRecordsShownTest, FollowsTheSlotsUpToTheFirstZeroAndTheCount) {
  struct Case {
    const char* name;
    int lineCount;
    std::array<int16_t, kMaxTextRefs> slots;
    std::vector<ShownRecord> shown;
  };
  // Each expected pair is a record and its lines shown. Count 4 takes three lines from record 5
  // and one from record 6; a negative record, once reached, ends the list with 0 lines.
  const Case cases[] = {
      {"count within the first record", 2, {5, 6, 0}, {{5, 2}}},
      {"count at a record's end", 3, {5, 6, 0}, {{5, 3}}},
      {"count into the second record", 4, {5, 6, 0}, {{5, 3}, {6, 1}}},
      {"count beyond the records: every line up to the first 0", 7, {5, 6, 0, 9}, {{5, 3}, {6, 3}}},
      {"count 0 never stops the entry", 0, {5, 6, 0}, {{5, 3}, {6, 3}}},
      {"a negative count never stops it", -4, {5, 0}, {{5, 3}}},
      {"all eight slots",
       24,
       {1, 2, 3, 4, 5, 6, 7, 8},
       {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}},
      {"no record", 3, {0, 4}, {}},
      {"a negative record is reached and stops", 6, {2, -1, 3}, {{2, 3}, {-1, 0}}},
      {"count 0 with a negative record", 0, {-1, 0}, {{-1, 0}}},
      {"a negative record after the count is never reached", 3, {2, -1}, {{2, 3}}},
      {"a negative record after the first 0 is never reached", 0, {2, 0, -1}, {{2, 3}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryRecordsShown(c.lineCount, c.slots), c.shown) << c.name;
  }
}

TEST(EntryRecordsShownTest, TheLinesShownStopBeforeANegativeRecord) {
  // Count 0 gives 3 + 3 + 0 = 6; count 5 ends inside record 7, at 3 + 2.
  const std::array<int16_t, kMaxTextRefs> slots = {4, 7, -2, 1};
  EXPECT_EQ(LinesShown(EntryRecordsShown(0, slots)), 6);
  EXPECT_EQ(LinesShown(EntryRecordsShown(5, slots)), 5);
}

TEST(TextRecordLineTest, CutsTheRecordIntoLinesOfTheWidth) {
  const std::string record = std::string(5, 'a') + std::string(5, 'b') + "cc";
  struct Case {
    int line;
    std::string text;
  };
  const Case cases[] = {
      {0, "aaaaa"},
      {1, "bbbbb"},
      {2, std::string("cc") + std::string(3, '\0')},  // a record cut short by the file's end
      {3, std::string(5, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(TextRecordLine(record, c.line, 5), c.text) << c.line;
  // Records count from 1, so record 3 follows two of 256 bytes.
  EXPECT_EQ(TextRecordOffset(1), 0u);
  EXPECT_EQ(TextRecordOffset(3), 512u);
}

}  // namespace
}  // namespace wordview
