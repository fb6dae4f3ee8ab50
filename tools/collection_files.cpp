#include "tools/collection_files.h"

#include <algorithm>
#include <array>

#include "library/text_file.h"
#include "library/word_file.h"
#include "tools/field_writer.h"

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

bool WrapLine(const std::string& line, int width, std::vector<std::string>& lines) {
  auto limit = static_cast<std::size_t>(width);
  std::string rest = TrimTrailingBlanks(line);
  while (rest.size() > limit) {
    // Break at the last blank that leaves at most `width` characters before it.
    std::size_t blank = rest.rfind(' ', limit);
    std::size_t lineEnd = blank;
    while (lineEnd != std::string::npos && lineEnd > 0 && rest[lineEnd - 1] == ' ') --lineEnd;
    if (blank == std::string::npos || lineEnd == 0) return false;
    lines.push_back(rest.substr(0, lineEnd));
    std::size_t next = rest.find_first_not_of(' ', blank);
    rest = rest.substr(next);
  }
  lines.push_back(rest);
  return true;
}

std::string WordFileLine(const std::string& encodedWord, int lineCount,
                         const std::array<int16_t, kMaxTextRefs>& refs) {
  std::string line = encodedWord + "," + std::to_string(lineCount);
  for (int16_t ref : refs) line += "," + std::to_string(ref);
  return line + "\r\n";
}

BuiltCollection BuildCollection(const DataSource& source) {
  BuiltCollection built;
  const CollectionLayout& layout = LayoutOf(source.collection);
  auto width = static_cast<std::size_t>(layout.lineWidth);
  if (source.entries.size() > kWordListLimit) {
    built.errors.push_back(std::to_string(source.entries.size()) +
                           " entries: the program's word list takes " +
                           std::to_string(kWordListLimit));
  }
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
    if (entry.lines.empty()) {
      built.errors.push_back(label + ": an entry needs at least one text line");
    } else if (wrapped && lines.size() > kMaxEntryLines) {
      built.errors.push_back(label + ": " + std::to_string(lines.size()) + " lines" +
                             (lines.size() > entry.lines.size() ? " after wrapping" : "") +
                             ", more than the " + std::to_string(kMaxEntryLines) +
                             " an entry can hold");
    }
    std::size_t records = (lines.size() + kLinesPerTextRecord - 1) / kLinesPerTextRecord;
    int firstRecord = nextRecord;
    nextRecord += static_cast<int>(records);
    if (firstRecord <= kMaxRecordNumber && nextRecord - 1 > kMaxRecordNumber) {
      built.errors.push_back(label + ": its records would pass record " +
                             std::to_string(kMaxRecordNumber) +
                             ", the highest number a word file can name");
    }
    if (!built.errors.empty()) continue;

    std::array<int16_t, kMaxTextRefs> refs{};
    for (std::size_t slot = 0; slot < records; ++slot) {
      refs[slot] = static_cast<int16_t>(firstRecord + static_cast<int>(slot));
    }
    built.files.wordFile += WordFileLine(word.text, static_cast<int>(lines.size()), refs);
    for (std::size_t record = 0; record < records; ++record) {
      std::string bytes(kTextRecordLength, ' ');
      for (std::size_t j = 0; j < kLinesPerTextRecord; ++j) {
        std::size_t at = record * kLinesPerTextRecord + j;
        if (at < lines.size()) bytes.replace(j * width, lines[at].size(), lines[at]);
      }
      built.files.textFile += bytes;
    }
  }
  if (!built.errors.empty()) built.files = CollectionFiles();
  return built;
}

DumpedCollection DumpCollection(char letter, const std::string& wordFile,
                                const std::string& textFile) {
  DumpedCollection dumped;
  dumped.source.kind = SourceKind::kCollection;
  dumped.source.collection = letter;
  const CollectionLayout& layout = LayoutOf(letter);
  WordFileContents contents = ParseWordFile(wordFile);
  for (const WordFileEntry& read : contents.entries) {
    SourceEntry& entry = dumped.source.entries.emplace_back();
    entry.word = read.word;
    std::size_t number = dumped.source.entries.size();
    // As the program shows it (text_file.h).
    for (const ShownRecord& shown : EntryRecordsShown(read.lineCount, read.textRefs)) {
      if (shown.record < 0) {
        dumped.errors.push_back("entry " + std::to_string(number) + " (" + entry.word +
                                "): negative record number " + std::to_string(shown.record));
        break;
      }
      const std::size_t start = TextRecordOffset(shown.record);
      const std::string_view record =
          start < textFile.size() ? std::string_view(textFile).substr(start, kTextRecordLength)
                                  : std::string_view();
      for (int j = 0; j < shown.lines; ++j) {
        std::string line = TextRecordLine(record, j, layout.lineWidth);
        for (char& byte : line) {
          if (byte == '\0') byte = ' ';
        }
        entry.lines.push_back(TrimTrailingBlanks(line));
      }
    }
  }
  if (contents.stop) {
    const FileStop& stop = *contents.stop;
    std::string where = "entry " + std::to_string(dumped.source.entries.size() + 1);
    if (stop.field > 1) where += " (" + contents.stoppedEntry.word + ")";
    std::string what = "the file ends inside the entry";
    if (stop.field == 0) {
      what = "the program's word list takes " + std::to_string(kWordListLimit) + " entries";
    } else if (stop.code == kErrorOverflow) {
      what = std::string(ErrorMeaning(stop.code));
    }
    dumped.errors.push_back(where + ": " + what);
  }
  return dumped;
}

}  // namespace wordview::tools
