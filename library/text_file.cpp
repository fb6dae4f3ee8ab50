/*
 * Works out which lines of which records an entry shows, and cuts those lines out of record bytes;
 * reading the file itself is left to the caller.
 */
#include "library/text_file.h"

namespace wordview {

std::vector<ShownRecord> EntryRecordsShown(int lineCount, std::span<const int16_t> slots,
                                           int linesPerRecord) {
  std::vector<ShownRecord> records;
  int shown = 0;
  for (int16_t record : slots) {
    if (record == 0) break;
    if (record < 0) {
      records.push_back({record, 0});
      break;
    }
    // The count stops the entry only once it has been reached exactly, line by line.
    const bool countEndsHere = lineCount > shown && lineCount <= shown + linesPerRecord;
    // With 3 lines per record, a count of 4 takes 3 lines from the first record and 1 from the
    // second, then ends. A count of 0 never exceeds shown, so each record reached gives all 3.
    const int lines = countEndsHere ? lineCount - shown : linesPerRecord;
    records.push_back({record, lines});
    shown += lines;
    if (countEndsHere) break;
  }
  return records;
}

int LinesShown(const std::vector<ShownRecord>& records) {
  int lines = 0;
  for (const ShownRecord& record : records) lines += record.lines;
  return lines;
}

std::size_t TextRecordOffset(int record) {
  return static_cast<std::size_t>(record - 1) * kTextRecordLength;
}

std::string TextRecordLine(std::string_view record, int line, int width) {
  std::string text;
  TextRecordLine(record, line, width, text);
  return text;
}

void TextRecordLine(std::string_view record, int line, int width, std::string& into) {
  const auto size = static_cast<std::size_t>(width);
  const std::size_t offset = static_cast<std::size_t>(line) * size;
  // substr throws when the offset is past the end, so a line wholly beyond a short record becomes
  // empty here and is then padded to full width.
  into.assign(offset < record.size() ? record.substr(offset, size) : std::string_view());
  into.resize(size, '\0');
}

}  // namespace wordview
