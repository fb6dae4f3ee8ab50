// A collection's word file loaded into memory, the lookup of an entry by its word, and the
// writing of an entry's text lines, read record by record from the text file, to the screen
// or the printer.
#ifndef WORDVIEW_LIBRARY_WORD_LIST_H_
#define WORDVIEW_LIBRARY_WORD_LIST_H_

#include <functional>

#include "library/library_state.h"

namespace wordview {

struct Program;

// Names the collection's files and line width (collection_format.h) for the next load.
void SelectCollection(Program& program, const CollectionLayout& layout);

// Reads the collection's word file into the list and opens its text file, unless the
// collection (requestCode) is the one in memory. Raises ProgramError 53 when the word file is
// missing, 62 when it ends inside an entry, 6 for a number out of range or too many entries.
void LoadWordList(Program& program);

// Sets currentEntry to the first entry whose word equals fieldText byte for byte, or
// entryNotFound to 1 when there is none.
void FindEntry(Program& program);

// Writes the text lines of currentEntry, the records and lines the text file's rule names
// (text_file.h), to the printer (printingActive 1) or the screen from row outputLine + 1 at
// column textColumn. Polls the
// keyboard before every line and stops before the line when a special key arrives. A
// negative record number is ProgramError 5.
void ShowEntryText(Program& program);

// Starts a new screen page in the middle of an entry: returns false when the entry is to stop
// there (a special key), true when the lines go on from row outputLine + 1.
using EntryPageBreak = std::function<bool(Program&)>;

// ShowEntryText for a paged screen: before a screen line that would fall below `lastRow`,
// `pageBreak` runs and the lines continue on the page it starts.
void ShowEntryTextPaged(Program& program, int lastRow, const EntryPageBreak& pageBreak);

// How many lines ShowEntryText writes for an entry, as the text file's rule says
// (text_file.h): up to a negative record number, which stops the program. Entries outside
// 1..entryCount write none.
int EntryLinesToShow(const Program& program, int entry);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_WORD_LIST_H_
