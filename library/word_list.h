// A collection's word file loaded into memory, the lookup of an entry by its word, and the
// writing of an entry's text lines, read record by record from the text file, to the screen
// or the printer.
#ifndef WORDVIEW_LIBRARY_WORD_LIST_H_
#define WORDVIEW_LIBRARY_WORD_LIST_H_

#include <array>
#include <cstdint>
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

void LoadWordList(Program& program);
void FindEntry(Program& program);
void ShowEntryText(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_WORD_LIST_H_
