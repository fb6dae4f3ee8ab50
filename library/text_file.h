// The format of a collection's text file (DTEXT.DAT, RTEXT.DAT) and the one statement of which
// of its lines an entry shows. The file is a row of 256-byte records, record 1 first; a record
// holds three lines of the collection's width from its first byte. An entry names up to eight
// records: it shows them slot by slot up to the first 0 slot, every line of each, until as many
// lines as its line count have been shown; a count below 1, or above what its records hold,
// never stops it. Reaching a negative record number stops the program with error 5 (illegal
// function call) before any line of that record. The viewer, the printed listing, the dump and
// the package checker all follow an entry through EntryRecordsShown.
#ifndef WORDVIEW_LIBRARY_TEXT_FILE_H_
#define WORDVIEW_LIBRARY_TEXT_FILE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/collection_format.h"

namespace wordview {

// One record an entry reads as it is shown, and how many of its lines it shows.
struct ShownRecord {
  int16_t record = 0;  // 1 first; a negative number stops the program when it is reached
  int lines = 0;       // its lines shown, from its first; 0 for a negative number
  bool operator==(const ShownRecord&) const = default;
};

// The records an entry reads, in order, as the header says. `slots` are its record numbers,
// slot 1 first. A negative record number, when reached, is the last of them.
std::vector<ShownRecord> EntryRecordsShown(int lineCount, std::span<const int16_t> slots,
                                           int linesPerRecord = kLinesPerTextRecord);

// The lines an entry shows before it ends or stops: the lines of its records shown.
int LinesShown(const std::vector<ShownRecord>& records);

// The byte offset of record `record` (1 first) in the text file. REQUIRES: record >= 1.
std::size_t TextRecordOffset(int record);

// Line `line` (0 first) of a record's bytes: `width` bytes, filled with code 0 where the
// record (cut short by the end of the file) lacks them.
std::string TextRecordLine(std::string_view record, int line, int width);
// The same line into `into`, which keeps its room from one record to the next.
void TextRecordLine(std::string_view record, int line, int width, std::string& into);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_TEXT_FILE_H_
