// A collection's word file loaded into memory, the lookup of an entry by its word, and the
// writing of an entry's text lines, read record by record from the text file, to the screen
// or the printer.
#ifndef WORDVIEW_LIBRARY_WORD_LIST_H_
#define WORDVIEW_LIBRARY_WORD_LIST_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace wordview {

struct Program;

inline constexpr char kCollectionDWordFile[] = "PWORDSDC.DAT";
inline constexpr char kCollectionDTextFile[] = "DTEXT.DAT";
inline constexpr char kCollectionRWordFile[] = "PWORDSRf.DAT";
inline constexpr char kCollectionRTextFile[] = "RTEXT.DAT";

// One collection in memory. The entry arrays are 1-based (index 0 unused) and grow with the
// word file; a load overwrites entries 1..entryCount and keeps what lies above.
struct WordList {
  std::string wordFileName;
  std::string textFileName;
  int16_t textLineWidth = 0;
  int16_t loadedCollection = 0;  // requestCode of the collection in memory; 0 for none
  int entryCount = 0;
  std::vector<std::string> entryWord = std::vector<std::string>(1);
  std::vector<int16_t> entryLineCount = std::vector<int16_t>(1);
  std::vector<std::array<int16_t, 9>> entryTextRefs = std::vector<std::array<int16_t, 9>>(1);
  std::array<std::string, 4> recordLine;  // the line fields 1..3 of the record read last
  std::unique_ptr<RecordFile> textFile;   // open from a load to the next load or the end

  int16_t currentEntry = 0;
  int16_t outputLine = 0;  // screen: row of the last line written; paper: lines used on the page
  int16_t linesShown = 0;
  int16_t printingActive = 0;  // 1: ShowEntryText sends to the printer
  int16_t entryNotFound = 0;
};

// The most entries a word list holds: entry numbers are 16-bit. A word file with more is
// refused with error 6 (overflow) rather than wrapping the count.
inline constexpr int kWordListLimit = 32767;

// Reads the collection's word file into the list and opens its text file, unless the
// collection (requestCode) is the one in memory. Raises ProgramError 53 when the word file is
// missing, 62 when it ends inside an entry, 6 for a number out of range or too many entries.
void LoadWordList(Program& program);

// Sets currentEntry to the first entry whose word equals fieldText byte for byte, or
// entryNotFound to 1 when there is none.
void FindEntry(Program& program);

// Writes the text lines of currentEntry, one text record per three lines, to the printer
// (printingActive 1) or the screen from row outputLine + 1 at column textColumn. Polls the
// keyboard before every line and stops before the line when a special key arrives. A
// negative record number is ProgramError 5.
void ShowEntryText(Program& program);

// Starts a new screen page in the middle of an entry: returns false when the entry is to stop
// there (a special key), true when the lines go on from row outputLine + 1.
using EntryPageBreak = std::function<bool(Program&)>;

// ShowEntryText for a paged screen: before a screen line that would fall below `lastRow`,
// `pageBreak` runs and the lines continue on the page it starts.
void ShowEntryTextPaged(Program& program, int lastRow, const EntryPageBreak& pageBreak);

// How many lines ShowEntryText writes for an entry: its line count, or every line of the
// records before the first 0 slot when the count is 0 or more than those records hold.
// Entries outside 1..entryCount write none.
int EntryLinesToShow(const WordList& words, int entry);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_WORD_LIST_H_
