/*
 * Turns a parsed source into a collection's word file and text file, and follows such files back
 * to the lines the program would show. Building gathers errors instead of stopping at the first,
 * and writes the files only when there are none. Reading is layered: VisitShownLines works out
 * line places from the word file alone, VisitShownEntries turns them into views of the text file,
 * and DumpCollection copies those views into a source. The vectors handed to a visitor are reused
 * for the next entry, so it must copy what it keeps.
 */
#include "tools/collection_files.h"

#include <algorithm>
#include <array>

#include "library/text_file.h"
#include "library/text_file_writer.h"
#include "library/word_file.h"
#include "shell/field_writer.h"

namespace wordview::tools {

namespace {

std::string EntryLabel(const SourceEntry& entry, std::size_t index) {
  std::string label =
      entry.sourceLine > 0 ? "line " + std::to_string(entry.sourceLine) + ": " : std::string();
  return label + "entry " + std::to_string(index + 1) + " (" + entry.word + ")";
}

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

BuiltCollection BuildCollection(const DataSource& source) {
  BuiltCollection built;
  const CollectionLayout& layout = LayoutOf(source.collection);
  if (source.entries.size() > kWordListLimit) {
    built.errors.push_back(std::to_string(source.entries.size()) +
                           " entries: the program's word list takes " +
                           std::to_string(kWordListLimit));
  }
  std::vector<WrittenEntry> written;
  int nextRecord = 1;
  for (std::size_t index = 0; index < source.entries.size(); ++index) {
    const SourceEntry& entry = source.entries[index];
    std::string label = EntryLabel(entry, index);
    EncodedField word = EncodeStringField(entry.word);
    if (!word.error.empty()) built.errors.push_back(label + ": the word " + word.error);
    std::vector<std::string> lines;
    bool wrapped = true;
    for (const std::string& line : entry.lines) {
      if (!WrapLine(line, layout.lineWidth, lines)) {
        wrapped = false;
        built.errors.push_back(label + ": a line holds a word longer than " +
                               std::to_string(layout.lineWidth) +
                               " characters, which cannot be wrapped");
      }
    }
    // The upper limit is tested only when every line wrapped, since a failed wrap leaves no
    // dependable count.
    if (entry.lines.empty()) {
      built.errors.push_back(label + ": an entry needs at least one text line");
    } else if (wrapped && lines.size() > kMaxEntryLines) {
      built.errors.push_back(label + ": " + std::to_string(lines.size()) + " lines" +
                             (lines.size() > entry.lines.size() ? " after wrapping" : "") +
                             ", more than the " + std::to_string(kMaxEntryLines) +
                             " an entry can hold");
    }
    // Rounds up, because an entry always starts on a fresh record: 4 lines at three to a record
    // give (4 + 2) / 3 = 2 records.
    std::size_t records = (lines.size() + kLinesPerTextRecord - 1) / kLinesPerTextRecord;
    int firstRecord = nextRecord;
    nextRecord += static_cast<int>(records);
    // True only for the entry that crosses the limit, so the error appears once however many
    // entries follow.
    if (firstRecord <= kMaxRecordNumber && nextRecord - 1 > kMaxRecordNumber) {
      built.errors.push_back(label + ": its records would pass record " +
                             std::to_string(kMaxRecordNumber) +
                             ", the highest number a word file can name");
    }
    // After an error no files will be written, so nothing more is stored, but later entries are
    // still checked and reported.
    if (!built.errors.empty()) continue;
    // Taken before `lines` is moved from in the next statement, after which its size would no
    // longer be the count.
    const int count = static_cast<int>(lines.size());
    written.push_back({word.text, std::move(lines), count});
  }
  if (built.errors.empty()) built.files = WriteCollection(written, layout.lineWidth);
  return built;
}

std::vector<std::string> VisitShownLines(
    std::string_view wordFile,
    const std::function<void(const std::string& word, const std::vector<LinePlace>& lines)>&
        visit) {
  std::vector<std::string> errors;
  std::vector<LinePlace> lines;
  // Counts the entries read in full, so visited + 1 names the entry in hand until it is raised
  // below, and the one where reading stopped afterwards.
  std::size_t visited = 0;
  // Each entry is followed as soon as it is read, so that no list of them is held.
  std::optional<WordFileStop> stop = ReadWordFileEntries(wordFile, [&](WordFileEntry& read) {
    lines.clear();
    // As the program shows it (text_file.h).
    for (const ShownRecord& shown : EntryRecordsShown(read.lineCount, read.textRefs)) {
      // A negative number ends this entry's lines only: the places found before it are still
      // visited, and reading goes on with the next entry.
      if (shown.record < 0) {
        errors.push_back("entry " + std::to_string(visited + 1) + " (" + read.word +
                         "): negative record number " + std::to_string(shown.record));
        break;
      }
      for (int j = 0; j < shown.lines; ++j) lines.push_back({shown.record, j});
    }
    ++visited;
    visit(read.word, lines);
  });
  if (stop) {
    const FileStop& at = stop->stop;
    std::string where = "entry " + std::to_string(visited + 1);
    // The word is quoted only when the stop lies beyond field 1, the word itself.
    if (at.field > 1) where += " (" + stop->entry.word + ")";
    std::string what = "the file ends inside the entry";
    // Field 0 marks a full word list, not a fault within an entry, so it is tested before the
    // code.
    if (at.field == 0) {
      what = "the program's word list takes " + std::to_string(kWordListLimit) + " entries";
    } else if (at.code == kErrorOverflow) {
      what = std::string(ErrorMeaning(at.code));
    }
    errors.push_back(where + ": " + what);
  }
  return errors;
}

std::vector<std::string> VisitShownEntries(
    char letter, std::string_view wordFile, std::string_view textFile,
    const std::function<void(const std::string& word, const std::vector<std::string_view>& lines)>&
        visit) {
  const auto width = static_cast<std::size_t>(LayoutOf(letter).lineWidth);
  std::vector<std::string_view> fields;
  return VisitShownLines(
      wordFile, [&](const std::string& word, const std::vector<LinePlace>& lines) {
        fields.clear();
        for (const LinePlace& line : lines) {
          // A line never runs past its record: three of the widest fit in one.
          const std::size_t start =
              TextRecordOffset(line.record) + static_cast<std::size_t>(line.line) * width;
          fields.push_back(start < textFile.size() ? textFile.substr(start, width)
                                                   : std::string_view());
        }
        visit(word, fields);
      });
}

DumpedCollection DumpCollection(char letter, const std::string& wordFile,
                                const std::string& textFile) {
  DumpedCollection dumped;
  dumped.source.kind = SourceKind::kCollection;
  dumped.source.collection = letter;
  dumped.errors = VisitShownEntries(
      letter, wordFile, textFile,
      [&dumped](const std::string& word, const std::vector<std::string_view>& lines) {
        SourceEntry& entry = dumped.source.entries.emplace_back();
        entry.word = word;
        entry.lines.reserve(lines.size());
        for (std::string_view field : lines) {
          std::string line(field);
          // Zero bytes become blanks before the trimming, so a field of zeros comes out as an
          // empty line.
          std::replace(line.begin(), line.end(), '\0', ' ');
          entry.lines.push_back(TrimTrailingBlanks(std::move(line)));
        }
      });
  return dumped;
}

}  // namespace wordview::tools
