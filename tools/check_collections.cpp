// The checks of a collection's word file and text file: whether the program can load the word
// file, and how it would show each entry.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/text_file.h"
#include "library/viewer.h"
#include "library/word_file.h"
#include "platform/platform.h"
#include "screen/screen_state.h"
#include "tools/check_parts.h"
#include "tools/collection_files.h"

namespace wordview::tools {

namespace {

// An entry as the word file's parser read it, and the lines the program shows for it.
struct LoadedEntry : WordFileEntry {
  int shown = 0;
};

// Whether a word begins with a code above 127: a letter of the package's code page (a
// Cyrillic, Greek or accented capital), which sorts after every ASCII word.
bool BeginsWithCodePageLetter(const std::string& word) {
  return !word.empty() && static_cast<unsigned char>(word[0]) >= 0x80;
}

// How a finding names an entry: its number and the word read for it.
std::string EntryName(std::size_t number, const std::string& word) {
  return "entry " + std::to_string(number) + " (" + word + ")";
}

bool OnlyBlanksFrom(const std::string& bytes, std::size_t at) {
  for (; at < bytes.size() && bytes[at] != '\x1a'; ++at) {
    char byte = bytes[at];
    if (byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n') return false;
  }
  return true;
}

class CollectionChecker {
 public:
  CollectionChecker(char letter, const std::string& textFile, bool textFileMissing,
                    std::vector<Finding>& findings)
      : layout_(LayoutOf(letter)),
        textFile_(textFile),
        textFileMissing_(textFileMissing),
        findings_(findings) {}

  void Add(const std::string& where, const std::string& what) {
    findings_.push_back({layout_.wordFileName, where, what});
  }

  // A finding about entry `number`, named by its word.
  void AddAt(std::size_t number, const std::string& word, const std::string& what) {
    findings_.push_back({layout_.wordFileName, EntryName(number, word), what, number});
  }

  std::string Opened() const {
    return std::string("when collection ") + layout_.letter + " is opened";
  }

  // Takes the entries as the program's loader reads them; false when the loader would stop.
  bool Load(const std::string& wordFile, std::vector<LoadedEntry>& entries) {
    WordFileContents contents = ParseWordFile(wordFile);
    for (WordFileEntry& read : contents.entries) entries.push_back({std::move(read)});
    if (!contents.stop) return true;
    const FileStop& stop = *contents.stop;
    const std::size_t number = entries.size() + 1;
    if (stop.field == 0) {
      Add("", "more than " + std::to_string(kWordListLimit) + " entries: wordview stops with " +
                  ErrorWords(kErrorOverflow) + " " + Opened());
    } else if (stop.code == kErrorOverflow) {
      AddAt(number, contents.stoppedEntry.word,
            "field " + std::to_string(stop.field) +
                " lies outside -32768 to 32767: wordview stops with " + ErrorWords(kErrorOverflow) +
                " " + Opened());
    } else if (OnlyBlanksFrom(wordFile, stop.place)) {
      Add(entries.empty() ? "after entry 0"
                          : "after " + EntryName(entries.size(), entries.back().word),
          "an empty line after the last entry is read as an entry without a line count: "
          "wordview stops with " +
              ErrorWords(kErrorInputPastEnd) + " " + Opened());
    } else {
      AddAt(number, contents.stoppedEntry.word,
            "the file ends after " + std::to_string(stop.field - 1) + " of the entry's " +
                std::to_string(kWordFileEntryFields) + " fields: wordview stops with " +
                ErrorWords(kErrorInputPastEnd) + " " + Opened());
    }
    return false;
  }

  // Follows the entry's record numbers as the program shows it; returns the lines shown, or
  // -1 when showing the entry stops the program.
  int CheckRecords(const LoadedEntry& entry, std::size_t number) {
    const std::vector<ShownRecord> shown = EntryRecordsShown(entry.lineCount, entry.textRefs);
    long records = static_cast<long>(textFile_.size() / kTextRecordLength);
    std::vector<int> beyond;
    for (const ShownRecord& record : shown) {
      if (record.record < 0) {
        AddAt(number, entry.word,
              "record number " + std::to_string(record.record) +
                  " is negative: wordview stops with " + ErrorWords(kErrorIllegalFunctionCall) +
                  " when the entry is shown");
        return -1;
      }
      if (record.record > records) beyond.push_back(record.record);
    }
    // A missing text file is reported once for the whole collection.
    if (!beyond.empty() && !textFileMissing_) {
      std::string list;
      for (int ref : beyond) list += (list.empty() ? "" : ", ") + std::to_string(ref);
      AddAt(number, entry.word,
            std::string(beyond.size() == 1 ? "record " : "records ") + list +
                (beyond.size() == 1 ? " lies" : " lie") + " beyond the end of " +
                layout_.textFileName + " (" + std::to_string(records) +
                " whole records): the lines there show blank");
    }
    return LinesShown(shown);
  }

  void CheckEntry(LoadedEntry& entry, std::size_t number) {
    int shown = CheckRecords(entry, number);
    if (shown < 0) return;
    entry.shown = shown;
    if (entry.lineCount != shown) {
      AddAt(number, entry.word,
            "its line count " + std::to_string(entry.lineCount) + " does not match the " +
                std::to_string(shown) + " lines its records hold: wordview shows " +
                std::to_string(shown));
    }
    if (layout_.letter != 'D') return;
    if (WordLineText(entry.word).size() > kScreenColumns) {
      AddAt(number, entry.word,
            "a word of " + std::to_string(entry.word.size()) +
                " characters makes a word line wider than 80 columns, which is not shown");
    }
    // A word that begins with a letter of the code page is shown by a range whose last word
    // is typed in that code page's letters (told once for the collection by a note).
    if ((entry.word < kViewAllFirstWord || entry.word > kRangeEndWord) &&
        !BeginsWithCodePageLetter(entry.word)) {
      AddAt(number, entry.word,
            "the word does not begin with a capital letter or @: browsing the whole collection "
            "and a range with an empty answer do not show the entry on the screen; the "
            "printed listing has it");
    }
  }

  // One note for the words of collection D that begin with a letter of the code page: they
  // sort after the end of browsing, so only a typed last word and the printed listing reach
  // them. Named by the first of them.
  void NoteWordsPastRangeEnd(const std::vector<LoadedEntry>& entries) {
    std::size_t first = 0, count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string& word = entries[i].word;
      if (!BeginsWithCodePageLetter(word) || word <= kRangeEndWord) continue;
      if (count++ == 0) first = i + 1;
    }
    if (count == 0) return;
    bool one = count == 1;
    std::string others = one ? "this word sorts"
                             : "this word and " + std::to_string(count - 1) +
                                   (count == 2 ? " other sort" : " others sort");
    findings_.push_back({layout_.wordFileName, EntryName(first, entries[first - 1].word),
                         others + " after \"" + kRangeEndWord +
                             "\", where browsing ends: neither browsing the "
                             "whole collection nor a range with an empty last word shows " +
                             (one ? "it" : "them") +
                             "; only a range with a typed last word and the printed listing do",
                         first, true});
  }

  // Notes on the words of collection D a newcomer gets wrong without being told: a word that
  // sorts before the one above it (a range shows its entries in the file's order), a word that
  // an earlier entry has already, and a word longer than a range's answer takes.
  void NoteWordsAsARangeSeesThem(const std::vector<LoadedEntry>& entries) {
    auto note = [this](std::size_t number, const std::string& word, const std::string& what) {
      findings_.push_back({layout_.wordFileName, EntryName(number, word), what, number, true});
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string& word = entries[i].word;
      const std::size_t number = i + 1;
      if (i > 0 && word < entries[i - 1].word) {
        note(number, word,
             "the word sorts before that of " + EntryName(i, entries[i - 1].word) +
                 ": a range shows its entries in the file's order, so this one comes after "
                 "words it sorts before, on the screen and in the printed listing");
      }
      for (std::size_t earlier = 0; earlier < i; ++earlier) {
        if (entries[earlier].word != word) continue;
        note(number, word,
             "the same word as " + EntryName(earlier + 1, word) +
                 ": a range shows both entries, one after the other");
        break;
      }
      if (word.size() > static_cast<std::size_t>(kFieldLimit)) {
        note(number, word,
             "a word of " + std::to_string(word.size()) + " characters is longer than the " +
                 std::to_string(kFieldLimit) +
                 " a range's answer takes: it cannot be typed as the first or last word of a "
                 "range, though a range around it shows it");
      }
    }
  }

  // The notes of collection R: items 1, 2 and 3 show the first entry whose word is their digit.
  void CheckNotes(const std::vector<LoadedEntry>& entries) {
    if (entries.empty()) {
      Add("", "no entries: items 1 to 3 of the collection R menu have nothing to show");
      return;
    }
    for (char digit : {'1', '2', '3'}) {
      std::size_t found = 0;
      for (std::size_t i = 0; i < entries.size() && found == 0; ++i) {
        if (entries[i].word == std::string(1, digit)) found = i + 1;
      }
      if (found == 0) {
        Add("", std::string("no entry ") + digit + ": item " + digit +
                    " of the collection R menu shows entry 1 (" + entries[0].word + ") instead");
      } else if (digit != '1' && entries[found - 1].shown == kMaxEntryLines) {
        AddAt(found, entries[found - 1].word,
              "24 lines under a heading: the last one, on row 25, is covered by the closing "
              "prompt");
      }
    }
  }

 private:
  const CollectionLayout& layout_;
  std::string textFile_;  // a copy: the caller may pass a temporary
  bool textFileMissing_;
  std::vector<Finding>& findings_;
};

}  // namespace

void CheckCollection(char letter, const std::string& wordFile,
                     const std::optional<std::string>& textFile, std::vector<Finding>& findings) {
  CollectionChecker check(letter, textFile.value_or(""), !textFile.has_value(), findings);
  std::vector<LoadedEntry> entries;
  if (!check.Load(wordFile, entries)) return;
  for (std::size_t i = 0; i < entries.size(); ++i) check.CheckEntry(entries[i], i + 1);
  if (letter == 'D') {
    check.NoteWordsPastRangeEnd(entries);
    check.NoteWordsAsARangeSeesThem(entries);
  }
  if (letter == 'R') check.CheckNotes(entries);
}

}  // namespace wordview::tools
