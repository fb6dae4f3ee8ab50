/*
 * Converts between source text and DataSource in both directions. ParseSource walks the text line
 * by line, takes the first line that is neither blank nor a comment as the header, and hands the
 * later ones to ParseEntryLine or ParseFieldLine according to the kind found there. Both append to
 * the same DataSource, so line order matters: a text line joins the entry opened last, and a field
 * must carry the next number. Faults are gathered while parsing goes on; only a bad header stops
 * it. FormatSource goes the other way, with FormatValue adding the quotes that ParseValue strips.
 */
#include "tools/data_source.h"

#include <charconv>

#include "tools/code_page_text.h"

namespace wordview::tools {

namespace {

// Strips the space character only, so a line holding just a tab does not count as blank. The
// result is a view into the caller's text, not a copy.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Reads a whole decimal number; false when the text is not one.
bool ParseInteger(std::string_view text, long& value) {
  if (text.empty()) return false;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end check is what refuses
  // "12x". The number may already be stored by then, so callers may use it only after true.
  return problem == std::errc() && end == text.data() + text.size();
}

// Collects the faults of one source, each with its line number.
class Faults {
 public:
  explicit Faults(std::vector<std::string>& errors) : errors_(errors) {}
  void Add(int line, const std::string& what) {
    errors_.push_back("line " + std::to_string(line) + ": " + what);
  }

 private:
  // Refers to the caller's vector, which must outlive this object.
  std::vector<std::string>& errors_;
};

// The value after a marker: outer blanks removed, or the inside of double quotes, converted to
// the package's code page.
bool ParseValue(std::string_view rest, int line, const CodePage& page, Faults& faults,
                std::string& value) {
  std::string_view text = TrimBlanks(rest);
  // The size check keeps a lone quote character as text instead of taking it for both ends of a
  // pair.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  CodePageConversion converted = Utf8ToCodePage(text, page);
  if (!converted.error.empty()) {
    faults.Add(line, converted.error);
    return false;
  }
  value = std::move(converted.bytes);
  return true;
}

// The canonical source form of a value: quoted when plain text would lose blanks or quotes.
std::string FormatValue(const std::string& bytes, const CodePage& page) {
  std::string text = CodePageToUtf8(bytes, page);
  // ParseValue strips one outer pair, so a value that itself begins and ends with quotes gets a
  // second pair: "BOTH" is written ""BOTH"". A quote inside, as in O"NEIL, needs none.
  bool quote = bytes.empty() || bytes.front() == ' ' || bytes.back() == ' ' ||
               (bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"');
  return quote ? "\"" + text + "\"" : text;
}

std::string_view KindHeader(const DataSource& source) {
  switch (source.kind) {
    case SourceKind::kMessages:
      return "messages";
    case SourceKind::kSettings:
      return "settings";
    case SourceKind::kCollection:
      break;
  }
  return source.collection == 'R' ? "collection R" : "collection D";
}

void ParseEntryLine(std::string_view line, int number, const CodePage& page, DataSource& source,
                    Faults& faults) {
  // ParseSource skips empty lines, so front() has a character to read. The marker must stand in
  // the first column.
  if (line.front() == '=') {
    SourceEntry entry;
    entry.sourceLine = number;
    ParseValue(line.substr(1), number, page, faults, entry.word);
    // The entry is added even when its word failed to convert, so the text lines below it still
    // have an owner and do not raise faults of their own.
    source.entries.push_back(std::move(entry));
    return;
  }
  if (line.front() == '|') {
    if (source.entries.empty()) {
      faults.Add(number, "a text line before the first \"= WORD\" line");
      return;
    }
    std::string_view text = line.substr(1);
    // Only one blank after the bar is a separator; further ones are indentation and stay, so "|
    // b" gives two blanks and b. Quotes have no special meaning here.
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    CodePageConversion converted = Utf8ToCodePage(text, page);
    if (!converted.error.empty()) faults.Add(number, converted.error);
    source.entries.back().lines.push_back(std::move(converted.bytes));
    return;
  }
  faults.Add(number, "expected \"= WORD\", \"| text\", a comment or a blank line");
}

// "N: text" for the next field, or "heading N: INDENT text" in a messages source.
void ParseFieldLine(std::string_view line, int number, const CodePage& page, DataSource& source,
                    Faults& faults) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    faults.Add(number, "expected \"N: text\"");
    return;
  }
  std::string_view label = TrimBlanks(line.substr(0, colon));
  std::string_view rest = line.substr(colon + 1);
  long index = 0;
  // In a settings source a heading label falls through to the number check below and is reported
  // there.
  if (source.kind == SourceKind::kMessages && StartsWith(label, "heading")) {
    if (!ParseInteger(TrimBlanks(label.substr(7)), index) || index < 1 || index > 2) {
      faults.Add(number, "there are two headings, \"heading 1:\" and \"heading 2:\"");
      return;
    }
    rest = TrimBlanks(rest);
    std::size_t blank = rest.find(' ');
    long indent = 0;
    // The indent is kept in an int16_t, so the range is checked before the cast: 40000 is a fault
    // rather than a wrapped value.
    if (!ParseInteger(rest.substr(0, blank), indent) || indent < -32768 || indent > 32767) {
      faults.Add(number, "a heading starts with its indent, a whole number");
      return;
    }
    source.headingLines[static_cast<std::size_t>(index - 1)] = number;
    SourceHeading& heading = source.headings[static_cast<std::size_t>(index - 1)];
    heading.indent = static_cast<int16_t>(indent);
    // For "12 SECOND HEADING" the indent ends at offset 2 and the remainder is the text. An indent
    // standing alone gives an empty text.
    ParseValue(blank == std::string_view::npos ? "" : rest.substr(blank), number, page, faults,
               heading.text);
    return;
  }
  std::size_t expected = source.fields.size() + 1;
  // A misnumbered field is not stored, so the expected number stays the same: after 1, both 3 and
  // 4 are told that 2 was expected.
  if (!ParseInteger(label, index) || index != static_cast<long>(expected)) {
    faults.Add(number, "expected field number " + std::to_string(expected));
    return;
  }
  std::string value;
  ParseValue(rest, number, page, faults, value);
  // Stored even when the conversion failed, then as an empty string, which keeps the numbering of
  // later fields and the pairing with fieldLines.
  source.fields.push_back(std::move(value));
  source.fieldLines.push_back(number);
}

}  // namespace

ParsedSource ParseSource(std::string_view utf8, const CodePage& page) {
  ParsedSource parsed;
  Faults faults(parsed.errors);
  DataSource& source = parsed.source;
  bool headerSeen = false;
  int number = 0;
  while (!utf8.empty()) {
    std::size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    ++number;
    // Drops the carriage return of a CRLF line end, which would otherwise become part of the
    // value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blankness is tested first because front() needs a non-empty line. A "#" after leading blanks
    // does not start a comment.
    if (TrimBlanks(line).empty() || line.front() == '#') continue;
    if (!headerSeen) {
      std::string_view header = TrimBlanks(line);
      headerSeen = true;
      if (header == "collection D" || header == "collection R") {
        source.kind = SourceKind::kCollection;
        source.collection = header.back();
      } else if (header == "messages") {
        source.kind = SourceKind::kMessages;
      } else if (header == "settings") {
        source.kind = SourceKind::kSettings;
      } else {
        faults.Add(number,
                   "the first line must be \"collection D\", \"collection R\", \"messages\" or "
                   "\"settings\"");
        // Without a known kind the remaining lines cannot be interpreted, so this one fault is
        // returned alone.
        return parsed;
      }
      continue;
    }
    if (source.kind == SourceKind::kCollection) {
      ParseEntryLine(line, number, page, source, faults);
    } else {
      ParseFieldLine(line, number, page, source, faults);
    }
  }
  // The number is that of the last line read, hence 0 for an empty text.
  if (!headerSeen) faults.Add(number, "the source is empty");
  if (source.kind == SourceKind::kSettings && headerSeen &&
      source.fields.size() != kSettingsFieldCount) {
    faults.Add(number, "a settings source has exactly " + std::to_string(kSettingsFieldCount) +
                           " fields, this one " + std::to_string(source.fields.size()));
  }
  return parsed;
}

std::string FormatSource(const DataSource& source, const CodePage& page) {
  std::string out(KindHeader(source));
  out += '\n';
  if (source.kind == SourceKind::kCollection) {
    for (const SourceEntry& entry : source.entries) {
      // The blank line before each entry is for the reader; ParseSource skips it.
      out += "\n= " + FormatValue(entry.word, page) + "\n";
      for (const std::string& line : entry.lines) {
        out += line.empty() ? "|\n" : "| " + CodePageToUtf8(line, page) + "\n";
      }
    }
    return out;
  }
  for (std::size_t i = 0; i < source.fields.size(); ++i) {
    out += std::to_string(i + 1) + ": " + FormatValue(source.fields[i], page) + "\n";
  }
  if (source.kind == SourceKind::kMessages) {
    // Both headings are written, also when the source never set them; an unset one appears as
    // indent 0 and an empty quoted text.
    for (std::size_t i = 0; i < source.headings.size(); ++i) {
      out += "heading " + std::to_string(i + 1) + ": " + std::to_string(source.headings[i].indent) +
             " " + FormatValue(source.headings[i].text, page) + "\n";
    }
  }
  return out;
}

}  // namespace wordview::tools
