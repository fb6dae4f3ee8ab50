/*
 * Builds both files of the collection in memory from generators with fixed seeds, so repeated runs
 * get the same bytes. The functions share only the record count, which bounds the entries'
 * references and sets the text file's length.
 */
#include "bench/large_collection.h"

#include <random>
#include <string>

namespace wordview::bench {

std::string LargeWordFile(int entries) {
  std::mt19937 random(1234);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string bytes;
  int nextRecord = 1;
  for (int i = 0; i < entries; ++i) {
    std::string word;
    int length = pick(2, 14);
    for (int c = 0; c < length; ++c) word += static_cast<char>('A' + pick(0, 25));
    int shape = pick(0, 19);
    if (shape == 0) word[static_cast<std::size_t>(length / 2)] = ' ';
    // Quoted because of the comma: ABCDE becomes "ABCDE, ABC".
    if (shape == 1) word = "\"" + word + ", " + word.substr(0, 3) + "\"";
    int lines = pick(1, 24);
    // Rounds up: 4 lines need 2 records, and 24 need 8, the number of fields.
    int records = (lines + 2) / 3;
    bytes += word + "," + std::to_string(lines);
    for (int k = 1; k <= 8; ++k) {
      bytes += ",";
      // Numbers start at 2 and wrap from 32000 to 1, so large files reuse records.
      bytes += k <= records ? std::to_string(nextRecord++ % kLargeCollectionRecords + 1) : "0";
    }
    bytes += "\r\n";
  }
  bytes += "\x1a";
  return bytes;
}

std::string LargeTextFile(int lineWidth) {
  static const char* const kWords[] = {"the",   "glyph",  "printer", "page", "line",
                                       "a",     "screen", "of",      "word", "entry",
                                       "sheet", "and",    "colour",  "font", "to"};
  std::mt19937 random(99);
  std::string bytes;
  for (int record = 0; record < kLargeCollectionRecords; ++record) {
    std::string block;
    for (int line = 0; line < 3; ++line) {
      std::string text;
      // The longest word and its blank take 8 characters, so the resize below only pads.
      while (text.size() + 8 < static_cast<std::size_t>(lineWidth)) {
        text += kWords[random() % std::size(kWords)];
        text += ' ';
      }
      text.resize(static_cast<std::size_t>(lineWidth), ' ');
      block += text;
    }
    block.resize(256, ' ');
    bytes += block;
  }
  return bytes;
}

}  // namespace wordview::bench
