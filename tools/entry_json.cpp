/*
 * Writes a collection or a single match as JSON text, and reads a collection back while the parser
 * runs, without building a document tree. ParseEntryJson hands the parser iterators that record
 * how far it has read and a CollectionReader that takes its events. The reader follows a small
 * state machine (Within plus the last key) and turns the recorded positions into lines and
 * columns, so a refusal can name the place. A handler that returns false stops the parse, and
 * Finish then checks what only the end of the document can show.
 */
#include "tools/entry_json.h"

#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tools/collection_files.h"

namespace wordview::tools {

namespace {

using Json = nlohmann::json;

// Invalid UTF-8 is replaced by U+FFFD instead of making dump throw; the -1 keeps the output on one
// line, and false leaves non-ASCII characters unescaped.
std::string Quoted(std::string_view text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads the input for the parser one byte at a time and keeps how far it has read, so that the
// reader learns where each value ends.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // Copies share the one furthest_ pointer, so it moves whichever copy the parser advances.
  TrackingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    *furthest_ = ++at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** furthest_;
};

// Turns byte offsets into lines and columns, counting forward from the last offset asked for.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  // Offsets should not decrease between calls: one before at_ gets the place already reached, not
  // its own.
  ExchangePlace At(std::size_t offset) {
    for (; at_ < offset && at_ < text_.size(); ++at_) {
      if (text_[at_] == '\n') {
        ++place_.line;
        place_.column = 1;
      } else {
        ++place_.column;
      }
    }
    return place_;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  ExchangePlace place_{1, 1};
};

// Where the reader is in the document's fixed shape.
enum class Within { kTop, kTopObject, kEntries, kEntry, kLines, kDone };

// Builds the collection from the parser's events, refusing the first one that does not fit.
class CollectionReader : public nlohmann::json_sax<Json> {
 public:
  CollectionReader(std::string_view input, char letter, int codePage)
      : input_(input), lines_(input), letter_(letter), codePage_(codePage) {
    furthest_ = input.data();
  }

  // The iterators write through this pointer, so the reader must outlive them and stay where it
  // is.
  const char** Furthest() { return &furthest_; }
  ReadExchange& Result() { return read_; }

  // The checks after the document ended: the members that must be there.
  void Finish() {
    // An error from the parse stands; it also explains why members may be missing. A missing
    // "codePage" is not refused.
    if (!read_.error.empty()) return;
    if (!sawCollection_) {
      read_.error = PlaceText(topPlace_) + ": the object has no \"collection\"";
    } else if (!sawEntries_) {
      read_.error = PlaceText(topPlace_) + ": the object has no \"entries\"";
    }
  }

  bool null() override { return Value("null"); }
  bool boolean(bool) override { return Value("a true or false"); }
  bool number_integer(number_integer_t value) override { return Number(value); }
  // Values past 1000000 become -1 before the cast, so none can wrap into the expected page. With a
  // 32-bit long, 4294967733 could otherwise turn into 437.
  bool number_unsigned(number_unsigned_t value) override {
    return Number(value > 1000000 ? -1 : static_cast<long>(value));
  }
  bool number_float(number_float_t, const string_t&) override { return Value("a number"); }
  bool binary(binary_t&) override { return Value("binary data"); }

  // A string fits in three places, told apart by within_ and key_. Start runs first in any case,
  // because it also moves lastEnd_ for the next event.
  bool string(string_t& text) override {
    ExchangePlace place = Start();
    if (within_ == Within::kLines) {
      if (read_.collection.entries.back().lines.size() == kMaxEntryLines) {
        return Refuse(place, TooManyLines());
      }
      // Each line and its place are added together, so the two vectors keep the same length.
      read_.collection.entries.back().lines.push_back(std::move(text));
      read_.collection.entries.back().linePlaces.push_back(place);
      return true;
    }
    if (within_ == Within::kEntry && key_ == "word") {
      ExchangeEntry& entry = read_.collection.entries.back();
      entry.word = std::move(text);
      entry.wordPlace = place;
      sawWord_ = true;
      return true;
    }
    if (within_ == Within::kTopObject && key_ == "collection") {
      if (text != "D" && text != "R") return Refuse(place, "\"collection\" is \"D\" or \"R\"");
      // The check above leaves a text of one letter, so text[0] exists.
      if (text[0] != letter_) {
        return Refuse(place, "the entries are of collection " + text + "; give --collection " +
                                 text + " to import them there");
      }
      read_.collection.collection = letter_;
      sawCollection_ = true;
      return true;
    }
    return Refuse(place, Expected() + ", not a string");
  }

  bool start_object(std::size_t) override {
    ExchangePlace place = Start();
    if (within_ == Within::kTop) {
      topPlace_ = place;
      within_ = Within::kTopObject;
      return true;
    }
    if (within_ == Within::kEntries) {
      if (read_.collection.entries.size() == kWordListLimit) return Refuse(place, TooManyEntries());
      // Until "word" is read, the entry's place is that of its opening brace.
      read_.collection.entries.emplace_back().wordPlace = place;
      entryPlace_ = place;
      // Reset for every entry, or a word seen in the last one would hide its absence here.
      sawWord_ = sawLines_ = false;
      within_ = Within::kEntry;
      return true;
    }
    return Refuse(place, Expected() + ", not an object");
  }

  // Keys come only inside the two kinds of object, so a state other than kTopObject here means an
  // entry.
  bool key(string_t& name) override {
    ExchangePlace place = Start();
    bool known = within_ == Within::kTopObject
                     ? name == "collection" || name == "codePage" || name == "entries"
                     : name == "word" || name == "lines";
    if (!known) {
      return Refuse(place, "unknown member " + Quoted(name) +
                               (within_ == Within::kTopObject
                                    ? " (the members are \"collection\", \"codePage\", \"entries\")"
                                    : " (an entry has \"word\" and \"lines\")"));
    }
    key_ = name;
    return true;
  }

  bool end_object() override {
    Start();
    if (within_ == Within::kEntry) {
      if (!sawWord_) return Refuse(entryPlace_, "the entry has no \"word\"");
      if (!sawLines_) return Refuse(entryPlace_, "the entry has no \"lines\"");
      within_ = Within::kEntries;
      return true;
    }
    // No other object is accepted, so one that closes outside an entry is the document itself.
    within_ = Within::kDone;
    return true;
  }

  bool start_array(std::size_t) override {
    ExchangePlace place = Start();
    if (within_ == Within::kTopObject && key_ == "entries") {
      sawEntries_ = true;
      within_ = Within::kEntries;
      return true;
    }
    if (within_ == Within::kEntry && key_ == "lines") {
      sawLines_ = true;
      within_ = Within::kLines;
      return true;
    }
    return Refuse(place, Expected() + ", not an array");
  }

  bool end_array() override {
    Start();
    // Only two kinds of array are ever entered, so the state alone tells where to return.
    within_ = within_ == Within::kLines ? Within::kEntry : Within::kTopObject;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& problem) override {
    // The library's message names the place itself and quotes the bytes it read last, which
    // may be anything; keep what it says in between.
    std::string what = problem.what();
    std::size_t column = what.find("column ");
    std::size_t after = column == std::string::npos ? column : what.find(": ", column);
    if (after != std::string::npos) what = what.substr(after + 2);
    what = what.substr(0, what.find("; last read:"));
    // The place is where the token the parser stopped in begins.
    std::size_t start = position > lastToken.size() ? position - lastToken.size() : 0;
    read_.error = PlaceText(lines_.At(start)) + ": " + what;
    return false;
  }

 private:
  // The place where the event's token begins: the first byte after what the last event read
  // that is not white space or a separator.
  ExchangePlace Start() {
    std::size_t at = static_cast<std::size_t>(lastEnd_ - input_.data());
    while (at < input_.size() && (input_[at] == ' ' || input_[at] == '\t' || input_[at] == '\n' ||
                                  input_[at] == '\r' || input_[at] == ',' || input_[at] == ':')) {
      ++at;
    }
    lastEnd_ = furthest_;
    return lines_.At(at);
  }

  // What the document's shape wants where the reader is.
  std::string Expected() const {
    switch (within_) {
      case Within::kTop:
        return "the document is an object";
      case Within::kEntries:
        return "each of \"entries\" is an object";
      case Within::kLines:
        return "each of \"lines\" is a string";
      case Within::kEntry:
        return key_ == "word" ? "\"word\" is a string" : "\"lines\" is an array of strings";
      case Within::kTopObject:
        return key_ == "collection" ? "\"collection\" is a string"
               : key_ == "codePage" ? "\"codePage\" is a whole number"
                                    : "\"entries\" is an array";
      case Within::kDone:
        break;
    }
    return "nothing follows the object";
  }

  // None of these kinds of value fits anywhere in the document, so the event is refused in every
  // state.
  bool Value(const std::string& what) { return Refuse(Start(), Expected() + ", not " + what); }

  bool Number(long value) {
    ExchangePlace place = Start();
    if (within_ != Within::kTopObject || key_ != "codePage") {
      return Refuse(place, Expected() + ", not a number");
    }
    if (value != codePage_) {
      return Refuse(place, "the entries are of code page " + std::to_string(value) +
                               ", the package is read in code page " + std::to_string(codePage_) +
                               " (give --code-page " + std::to_string(value) + ")");
    }
    read_.collection.codePage = codePage_;
    return true;
  }

  // The false goes back to the parser, which stops, so no later event can replace this error.
  bool Refuse(const ExchangePlace& place, const std::string& what) {
    read_.error = PlaceText(place) + ": " + what;
    return false;
  }

  std::string_view input_;
  Lines lines_;
  char letter_;
  int codePage_;
  const char* furthest_ = nullptr;
  // Initialized from input_, so input_ must stay declared above it.
  const char* lastEnd_ = input_.data();
  ReadExchange read_;
  Within within_ = Within::kTop;
  std::string key_;
  ExchangePlace topPlace_{1, 1};
  ExchangePlace entryPlace_;
  bool sawCollection_ = false;
  bool sawEntries_ = false;
  bool sawWord_ = false;
  bool sawLines_ = false;
};

}  // namespace

std::string FormatEntryJson(const ExchangeCollection& collection) {
  std::string out = "{\n  \"collection\": \"";
  out += collection.collection;
  out += "\",\n  \"codePage\": " + std::to_string(collection.codePage) + ",\n  \"entries\": [";
  for (std::size_t i = 0; i < collection.entries.size(); ++i) {
    const ExchangeEntry& entry = collection.entries[i];
    out += i == 0 ? "\n    {\"word\": " : ",\n    {\"word\": ";
    out += Quoted(entry.word);
    out += ", \"lines\": [";
    for (std::size_t j = 0; j < entry.lines.size(); ++j) {
      if (j > 0) out += ", ";
      out += Quoted(entry.lines[j]);
    }
    out += "]}";
  }
  // With no entries the array closes at once as []; otherwise the bracket goes on a new line.
  out += collection.entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::string FormatMatchJson(const std::string& word, std::size_t line,
                            const std::optional<std::string>& text) {
  if (!text) return "{\"word\": " + Quoted(word) + "}";
  return "{\"word\": " + Quoted(word) + ", \"line\": " + std::to_string(line) +
         ", \"text\": " + Quoted(*text) + "}";
}

ReadExchange ParseEntryJson(std::string_view input, char letter, int codePage) {
  CollectionReader reader(input, letter, codePage);
  TrackingIterator first(input.data(), reader.Furthest());
  TrackingIterator last(input.data() + input.size(), reader.Furthest());
  // The returned bool is not needed: a failed parse has left its message in the result.
  Json::sax_parse(first, last, &reader);
  reader.Finish();
  // Result returns a reference, so the move is what avoids copying all the entries.
  return std::move(reader.Result());
}

}  // namespace wordview::tools
