/*
 * Checks that MatchedLines, fed a text file in blocks of whole records, gives back the unpadded
 * line for a place that holds the pattern and nothing for one that does not. A table of cases runs
 * against one small file built by hand, cut into blocks of one, two and three records. A second
 * test feeds random files and compares every place with a direct look at that line. Both sides of
 * that comparison use the same TextMatcher, so it tests the searching and the bookkeeping, not the
 * matcher.
 */
#include "tools/matched_lines.h"

#include <gtest/gtest.h>

#include <random>

#include "library/collection_format.h"
#include "testing/test_case_names.h"

namespace wordview::tools {
namespace {

using test_cases::PrintTo;

constexpr int kWidth = kCollectionDLineWidth;

// A record of three lines, each blank padded to the width, and what follows them.
std::string Record(const std::string& a, const std::string& b, const std::string& c,
                   const std::string& tail = "") {
  std::string record;
  // A line longer than kWidth would wrap the unsigned count and make std::string throw, so the
  // texts given here must fit the width.
  for (const std::string& line : {a, b, c}) record += line + std::string(kWidth - line.size(), ' ');
  record += tail;
  record.resize(kTextRecordLength, ' ');
  return record;
}

// Two records, then a third cut short by the end of the file in its second line.
const std::string kFile = Record("a glass wire", std::string(kWidth - 5, '.') + "glass",
                                 "wire at the start", "glass wire in the bytes after the lines") +
                          Record(std::string("zero glass") + std::string(kWidth - 10, '\0'),
                                 "GLASS WIRE", std::string(kWidth - 4, '.') + "wire") +
                          Record("first", "cut short: glass", "").substr(0, kWidth + 16);

struct PlaceCase {
  const char* name;
  const char* pattern;
  LinePlace place;
  std::optional<std::string> line;
};

const PlaceCase kPlaceCases[] = {
    {"inside_a_line", "glass wire", {1, 0}, "a glass wire"},
    {"at_a_line_end", "glass", {1, 1}, std::string(kWidth - 5, '.') + "glass"},
    {"across_two_lines_is_none", "glasswire", {1, 1}, std::nullopt},
    {"nor_in_the_next_line", "glasswire", {1, 2}, std::nullopt},
    {"not_in_the_bytes_after_the_lines", "in the bytes", {1, 2}, std::nullopt},
    {"zero_bytes_dropped", "glass", {2, 0}, "zero glass"},
    {"padding_is_not_matched", "glass ", {2, 0}, std::nullopt},
    {"case_folded", "glass wire", {2, 1}, "GLASS WIRE"},
    {"last_line_of_a_record", "wire", {2, 2}, std::string(kWidth - 4, '.') + "wire"},
    {"line_cut_short_by_the_end", "glass", {3, 1}, "cut short: glass"},
    {"line_past_the_end", "cut", {3, 2}, std::nullopt},
    {"record_past_the_end", "glass", {9, 0}, std::nullopt},
    {"no_such_record", "glass", {0, 0}, std::nullopt},
    {"no_such_line", "glass", {1, 3}, std::nullopt},
    {"a_line_without_it", "glass", {1, 2}, std::nullopt},
};

class MatchedLinesTest : public testing::TestWithParam<PlaceCase> {};

// However the file is cut into blocks of whole records.
TEST_P(MatchedLinesTest, KeepsTheLinesThatHoldThePattern) {
  const PlaceCase& c = GetParam();
  std::string error;
  std::optional<TextMatcher> matcher = TextMatcher::Make(c.pattern, CodePage437(), false, error);
  ASSERT_TRUE(matcher) << error;
  for (std::size_t records : {1, 2, 3}) {
    MatchedLines lines(*matcher, kWidth);
    const std::size_t block = records * kTextRecordLength;
    // Each block is a temporary string that dies after the call. That works because Keep copies
    // the matching bytes into kept_.
    for (std::size_t at = 0; at < kFile.size(); at += block) lines.Take(kFile.substr(at, block));
    EXPECT_EQ(lines.At(c.place), c.line) << "blocks of " << records;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchedLinesTest, testing::ValuesIn(kPlaceCases),
                         test_cases::CaseName);

// Random files of a few letters, blanks and zero bytes, cut into blocks of any number of
// records: each line is kept exactly when, without its padding, it holds the pattern.
TEST(MatchedLinesTest, KeepsWhatLookingAtEveryLineFinds) {
  std::mt19937 random(5);
  // The length is given because the constructor would otherwise stop at the zero byte and leave it
  // out of the choice.
  const std::string letters("abAB  \0", 7);
  for (int round = 0; round < 60; ++round) {
    // Any size below 12 records, so a file may end inside a record, and a size of 0 means that
    // Take is not called.
    std::string file(random() % (kTextRecordLength * 12), ' ');
    for (char& byte : file) byte = letters[random() % letters.size()];
    std::string pattern;
    for (std::size_t n = 1 + random() % 3; n > 0; --n) pattern += "abAB "[random() % 5];
    if (pattern.find_first_not_of(' ') == std::string::npos) pattern = "a";
    std::string error;
    std::optional<TextMatcher> matcher = TextMatcher::Make(pattern, CodePage437(), false, error);
    ASSERT_TRUE(matcher) << error;
    MatchedLines lines(*matcher, kWidth);
    const std::size_t block = (1 + random() % 4) * kTextRecordLength;
    for (std::size_t at = 0; at < file.size(); at += block) lines.Take(file.substr(at, block));
    // No file reaches beyond record 12, so records 13 and 14 ask for places past the end.
    for (int record = 1; record <= 14; ++record) {
      for (int line = 0; line < kLinesPerTextRecord; ++line) {
        const std::size_t start =
            static_cast<std::size_t>(record - 1) * kTextRecordLength + line * kWidth;
        std::string_view field =
            start < file.size() ? std::string_view(file).substr(start, kWidth) : "";
        while (!field.empty() && (field.back() == ' ' || field.back() == '\0'))
          field.remove_suffix(1);
        std::optional<std::string> expected;
        if (matcher->Matches(field)) expected = std::string(field);
        ASSERT_EQ(lines.At({record, line}), expected)
            << "'" << pattern << "' at record " << record << " line " << line;
      }
    }
  }
}

}  // namespace
}  // namespace wordview::tools
