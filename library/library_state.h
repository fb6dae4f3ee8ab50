// The records of the word lists, the viewer and the print job, as the Program holds them.
// The routines that read and set them are declared in word_list.h, viewer.h and printing.h.
#ifndef WORDVIEW_LIBRARY_LIBRARY_STATE_H_
#define WORDVIEW_LIBRARY_LIBRARY_STATE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/collection_format.h"
#include "platform/platform.h"

namespace wordview {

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
  // Slot k (1..maxTextRefs) of an entry's record numbers; slot 0 is unused.
  using TextRefs = std::array<int16_t, kMaxTextRefs + 1>;
  std::vector<TextRefs> entryTextRefs = std::vector<TextRefs>(1);
  std::array<std::string, kLinesPerTextRecord + 1> recordLine;  // lines 1..3 of the last record
  std::unique_ptr<RecordFile> textFile;  // open from a load to the next load or the end

  int16_t currentEntry = 0;
  int16_t outputLine = 0;  // screen: row of the last line written; paper: lines used on the page
  int16_t linesShown = 0;
  int16_t printingActive = 0;  // 1: ShowEntryText sends to the printer
  int16_t entryNotFound = 0;
};

// The range typed in the viewer and whether its screen page has been started.
struct ViewerState {
  std::string rangeFrom;
  std::string rangeTo;
  int16_t pageStarted = 0;
};

// The print job of the listing: its page count, errors and column.
struct PrintJob {
  int pageNumber = 0;
  int16_t printErrorCount = 0;
  int printColumn = 0;  // printable characters sent since the last carriage return
  // What the channel has collected for the printer's next write (a page at most, or 64 KB).
  std::string pendingOutput;
  // printColumn after the last write the printer took.
  int takenColumn = 0;
  // True from the test line to the end of the job: an error raised then goes to
  // PrinterErrorHandler instead of the fatal-error report.
  bool armed = false;
};

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_LIBRARY_STATE_H_
