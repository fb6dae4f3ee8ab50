/*
 * Carries a collection between the program's code page bytes and UTF-8 in both directions. Going
 * out is a plain conversion of words and lines. Coming in also checks them, and a refusal does not
 * stop the pass: it joins the errors of the result while the source goes on being built, so one
 * run reports the faults of the whole collection. A caller must therefore find the errors empty
 * before using the source.
 */
#include "tools/exchange_entries.h"

#include "shell/field_writer.h"
#include "tools/code_page_text.h"
#include "tools/collection_files.h"

namespace wordview::tools {

namespace {

// Only the blank character goes, so a tab at the end stays, and a line of nothing but blanks
// becomes empty.
std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Collects the refusals of one import, each with the place of the text it is about.
class Refusals {
 public:
  explicit Refusals(std::vector<std::string>& errors) : errors_(errors) {}
  void Add(const ExchangePlace& place, const std::string& what) {
    errors_.push_back(PlaceText(place) + ": " + what);
  }

 private:
  // Refers to the error list of the result being built, which must outlive this object.
  std::vector<std::string>& errors_;
};

}  // namespace

std::string PlaceText(const ExchangePlace& place) {
  std::string text = "line " + std::to_string(place.line);
  return place.column > 0 ? text + ", column " + std::to_string(place.column) : text;
}

std::string TooManyEntries() {
  return "more than the " + std::to_string(kWordListLimit) +
         " entries the program's word list takes";
}

std::string TooManyLines() {
  return "more than the " + std::to_string(kMaxEntryLines) + " lines an entry holds";
}

ExchangeCollection ToExchange(const DataSource& source, const CodePage& page) {
  ExchangeCollection collection;
  collection.collection = source.collection;
  collection.codePage = page.number();
  collection.entries.reserve(source.entries.size());
  for (const SourceEntry& entry : source.entries) {
    ExchangeEntry& out = collection.entries.emplace_back();
    out.word = CodePageToUtf8(entry.word, page);
    out.lines.reserve(entry.lines.size());
    for (const std::string& line : entry.lines) out.lines.push_back(CodePageToUtf8(line, page));
  }
  return collection;
}

ParsedSource FromExchange(const ExchangeCollection& collection, const CodePage& page) {
  ParsedSource parsed;
  Refusals refusals(parsed.errors);
  DataSource& source = parsed.source;
  source.kind = SourceKind::kCollection;
  source.collection = collection.collection;
  const CollectionLayout& layout = LayoutOf(collection.collection);
  auto width = static_cast<std::size_t>(layout.lineWidth);
  source.entries.reserve(collection.entries.size());
  for (const ExchangeEntry& entry : collection.entries) {
    SourceEntry& built = source.entries.emplace_back();
    built.sourceLine = entry.wordPlace.line;
    CodePageConversion word = Utf8ToCodePage(entry.word, page);
    // The checks form a chain, so a word draws one refusal at most, and the field encoding is
    // tried only on bytes that converted and are not empty.
    if (!word.error.empty()) {
      refusals.Add(entry.wordPlace, "the word: " + word.error);
    } else if (word.bytes.empty()) {
      refusals.Add(entry.wordPlace, "an empty word, which no view can look up");
    } else if (EncodedField field = EncodeStringField(word.bytes); !field.error.empty()) {
      refusals.Add(entry.wordPlace, "the word " + field.error);
    }
    built.word = std::move(word.bytes);
    if (entry.lines.empty()) refusals.Add(entry.wordPlace, "an entry needs at least one text line");
    if (entry.lines.size() > kMaxEntryLines) {
      // Index kMaxEntryLines is the first line too many: with a limit of 3, linePlaces[3] is the
      // fourth line. There may be fewer places than lines, and then the word's place stands in.
      refusals.Add(entry.linePlaces.size() > kMaxEntryLines ? entry.linePlaces[kMaxEntryLines]
                                                            : entry.wordPlace,
                   TooManyLines());
    }
    built.lines.reserve(entry.lines.size());
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      const ExchangePlace place =
          i < entry.linePlaces.size() ? entry.linePlaces[i] : entry.wordPlace;
      CodePageConversion line = Utf8ToCodePage(entry.lines[i], page);
      if (!line.error.empty()) refusals.Add(place, line.error);
      // Blanks go before the width is measured, and the measure is code page bytes, not UTF-8:
      // with a width of 4, "abcd" followed by two blanks passes, while "abcde" is refused as 5
      // characters.
      std::string bytes = TrimTrailingBlanks(std::move(line.bytes));
      if (bytes.size() > width) {
        refusals.Add(place, "a line of " + std::to_string(bytes.size()) +
                                " characters; the lines of collection " + layout.letter + " hold " +
                                std::to_string(width));
      }
      built.lines.push_back(std::move(bytes));
    }
  }
  return parsed;
}

}  // namespace wordview::tools
