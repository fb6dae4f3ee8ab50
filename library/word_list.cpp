#include "library/word_list.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/printer_channel.h"
#include "library/text_file.h"
#include "library/word_file.h"
#include "screen/console.h"
#include "screen/fast_write.h"
#include "screen/keyboard_reader.h"
#include "shell/data_file.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

// Makes room for entry n in every array of the list. Entries above the ones a load writes
// keep what an earlier load left in them.
void GrowTo(WordList& words, int n) {
  auto size = static_cast<std::size_t>(n) + 1;
  if (words.entryWord.size() < size) words.entryWord.resize(size);
  if (words.entryLineCount.size() < size) words.entryLineCount.resize(size);
  if (words.entryTextRefs.size() < size) words.entryTextRefs.resize(size);
}

// Room for `entries` entries, so that the arrays grow in place while a load reads them.
void ReserveFor(WordList& words, std::size_t entries) {
  words.entryWord.reserve(entries + 1);
  words.entryLineCount.reserve(entries + 1);
  words.entryTextRefs.reserve(entries + 1);
}

// Gives back the spare room the arrays were given or grew, so that a loaded list costs what
// its entries need; a spare entry or two is not worth moving the list for.
template <typename Array>
void TrimSpareRoom(Array& array) {
  if (array.capacity() - array.size() > 2) array.shrink_to_fit();
}
void TrimSpareRoom(WordList& words) {
  TrimSpareRoom(words.entryWord);
  TrimSpareRoom(words.entryLineCount);
  TrimSpareRoom(words.entryTextRefs);
}

void OpenTextFile(Program& program) {
  WordList& words = program.words;
  words.textFile.reset();
  try {
    words.textFile = program.platform.files.OpenRecordFile(words.textFileName);
  } catch (const PlatformError& error) {
    throw ProgramError(error.code(), Step::kTextFileOpen, words.textFileName, error.what());
  }
  if (!words.textFile)
    throw ProgramError(kErrorDiskFailure, Step::kTextFileOpen, words.textFileName);
  auto width = static_cast<std::size_t>(words.textLineWidth);
  for (int j = 1; j <= program.shell.linesPerTextRecord; ++j) {
    words.recordLine[j].assign(width, '\0');
  }
}

// Reads the entries of the word file straight into the list; entries above them keep what an
// earlier load left. A file the program cannot take whole stops the run at the entry where
// reading stopped.
int StoreEntries(WordList& words, std::string_view bytes) {
  ReserveFor(words, LikelyWordFileEntries(bytes));
  int n = 0;
  std::optional<WordFileStop> stop = ReadWordFileEntries(bytes, [&](WordFileEntry& entry) {
    ++n;
    GrowTo(words, n);
    words.entryWord[n] = std::move(entry.word);
    words.entryLineCount[n] = entry.lineCount;
    WordList::TextRefs& refs = words.entryTextRefs[n];
    for (int k = 1; k <= kMaxTextRefs; ++k) refs[k] = entry.textRefs[k - 1];
  });
  if (stop) {
    TrimSpareRoom(words);
    throw ProgramError(stop->stop.code,
                       stop->stop.field == 0 ? Step::kWordListTooLong : Step::kWordFieldRead,
                       words.wordFileName);
  }
  return n;
}

// Reads record r of the text file into the three line fields.
void ReadTextRecord(Program& program, int16_t record) {
  WordList& words = program.words;
  if (record < 0) {
    throw ProgramError(kErrorIllegalFunctionCall, Step::kTextRecordRead, words.wordFileName);
  }
  std::string bytes;
  try {
    bytes = words.textFile->ReadRecord(record, program.shell.textRecordLength);
  } catch (const PlatformError& error) {
    throw ProgramError(error.code(), Step::kTextRecordRead, words.textFileName, error.what());
  }
  for (int j = 1; j <= program.shell.linesPerTextRecord; ++j) {
    TextRecordLine(bytes, j - 1, words.textLineWidth, words.recordLine[j]);
  }
}

// Sends one line field to the printer or writes it on the screen at row outputLine.
void WriteEntryLine(Program& program, const std::string& line) {
  if (program.words.printingActive == 1) {
    PrintText(program, "  ", line);
    PrintLineEnd(program);
    return;
  }
  Locate(program, program.words.outputLine, program.shell.textColumn, Step::kEntryLine);
  FastWrite(program, program.video.writeAttribute, line);
}

bool EntryInList(const WordList& words, int entry) {
  return entry >= 1 && entry <= words.entryCount &&
         static_cast<std::size_t>(entry) < words.entryTextRefs.size();
}

// The records entry `entry` of the list reads as it is shown. REQUIRES: EntryInList.
std::vector<ShownRecord> RecordsShown(const Program& program, int entry) {
  const WordList::TextRefs& refs = program.words.entryTextRefs[entry];
  const auto slots =
      static_cast<std::size_t>(std::clamp<int>(program.shell.maxTextRefs, 0, kMaxTextRefs));
  return EntryRecordsShown(program.words.entryLineCount[entry],
                           std::span<const int16_t>(refs).subspan(1, slots),
                           program.shell.linesPerTextRecord);
}

}  // namespace

void SelectCollection(Program& program, const CollectionLayout& layout) {
  program.words.wordFileName = layout.wordFileName;
  program.words.textFileName = layout.textFileName;
  program.words.textLineWidth = static_cast<int16_t>(layout.lineWidth);
}

void LoadWordList(Program& program) {
  WordList& words = program.words;
  if (program.shell.requestCode == words.loadedCollection) return;

  OpenTextFile(program);
  const std::string bytes = ReadDataFile(program, words.wordFileName, Step::kWordFileOpen);
  int n = StoreEntries(words, bytes);
  TrimSpareRoom(words);

  words.entryCount = n;
  words.loadedCollection = program.shell.requestCode;
}

void FindEntry(Program& program) {
  WordList& words = program.words;
  words.entryNotFound = 0;
  for (int i = 1; i <= words.entryCount; ++i) {
    if (words.entryWord[i] == program.field.fieldText) {
      words.currentEntry = static_cast<int16_t>(i);
      return;
    }
  }
  words.currentEntry = static_cast<int16_t>(words.entryCount + 1);
  words.entryNotFound = 1;
}

int EntryLinesToShow(const Program& program, int entry) {
  return EntryInList(program.words, entry) ? LinesShown(RecordsShown(program, entry)) : 0;
}

void ShowEntryTextPaged(Program& program, int lastRow, const EntryPageBreak& pageBreak) {
  WordList& words = program.words;
  words.linesShown = 0;
  int entry = words.currentEntry;
  // An entry the list does not hold (the list may be empty) has no lines to write.
  if (!EntryInList(words, entry)) return;

  // While printing, a look that finds no key waiting stands for the looks before the rest of
  // the entry's lines: they go to the printer's collected output within microseconds of it,
  // so the keyboard is looked at once an entry, and keys typed ahead are still taken one
  // line at a time.
  bool keyboardQuiet = false;
  for (const ShownRecord& shown : RecordsShown(program, entry)) {
    ReadTextRecord(program, shown.record);
    for (int j = 1; j <= shown.lines; ++j) {
      if (pageBreak && words.printingActive != 1 && words.outputLine + 1 > lastRow) {
        if (!pageBreak(program)) return;
      }
      ++words.outputLine;
      ++words.linesShown;
      if (!keyboardQuiet) {
        PollKey(program);
        keyboardQuiet = words.printingActive == 1 && program.keys.keyText.empty();
      }
      if (program.keys.specialKey != kSpecialNone) return;
      WriteEntryLine(program, words.recordLine[j]);
    }
  }
}

void ShowEntryText(Program& program) {
  ShowEntryTextPaged(program, 0, nullptr);
}

}  // namespace wordview
