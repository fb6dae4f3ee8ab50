// The fuzz entries of the importers of wordview-data: a collection as TSV, as CSV and as
// JSON. Each checks the round trip: what an import accepts builds files that export back to
// a text that imports to the same files, with the same entries, and every refusal names its
// line.
#include <string>
#include <string_view>

#include "fuzz/fuzz_code_pages.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_rules.h"
#include "tools/collection_files.h"
#include "tools/entry_json.h"
#include "tools/entry_table.h"
#include "tools/exchange_entries.h"

namespace wordview {
namespace {

enum class ImportFormat { kTsv, kCsv, kJson };

tools::ReadExchange Parse(std::string_view text, ImportFormat format, char letter,
                          const CodePage& page) {
  switch (format) {
    case ImportFormat::kTsv:
      return tools::ParseEntryTable(text, tools::kTsvForm, letter);
    case ImportFormat::kCsv:
      return tools::ParseEntryTable(text, tools::kCsvForm, letter);
    case ImportFormat::kJson:
      break;
  }
  return tools::ParseEntryJson(text, letter, page.number());
}

std::string Format(const tools::ExchangeCollection& collection, ImportFormat format) {
  switch (format) {
    case ImportFormat::kTsv:
      return tools::FormatEntryTable(collection, tools::kTsvForm);
    case ImportFormat::kCsv:
      return tools::FormatEntryTable(collection, tools::kCsvForm);
    case ImportFormat::kJson:
      break;
  }
  return tools::FormatEntryJson(collection);
}

void RequireNamesALine(const std::string& error) {
  Require(error.rfind("line ", 0) == 0, "an import refusal that names no line: " + error);
}

// The files an input builds, or nothing when the import refuses it.
std::optional<tools::BuiltCollection> Import(std::string_view text, ImportFormat format,
                                             char letter, const CodePage& page,
                                             tools::DataSource* source) {
  tools::ReadExchange read = Parse(text, format, letter, page);
  if (!read.error.empty()) {
    RequireNamesALine(read.error);
    return std::nullopt;
  }
  tools::ParsedSource parsed = tools::FromExchange(read.collection, page);
  for (const std::string& error : parsed.errors) RequireNamesALine(error);
  if (!parsed.errors.empty()) return std::nullopt;
  tools::BuiltCollection built = tools::BuildCollection(parsed.source);
  if (!built.errors.empty()) return std::nullopt;
  if (source != nullptr) *source = std::move(parsed.source);
  return built;
}

void FuzzImport(const std::uint8_t* data, std::size_t size, ImportFormat format) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CodePage& page = FuzzCodePage(size / 2);
  const char letter = size % 2 == 0 ? 'D' : 'R';
  tools::DataSource imported;
  std::optional<tools::BuiltCollection> built = Import(text, format, letter, page, &imported);
  if (!built) return;
  // The built files read back as the entries imported, lines without their trailing blanks.
  tools::DumpedCollection dumped =
      tools::DumpCollection(letter, built->files.wordFile, built->files.textFile);
  Require(dumped.errors.empty(), "imported files that do not read back: " +
                                     (dumped.errors.empty() ? "" : dumped.errors[0]));
  Require(dumped.source.entries.size() == imported.entries.size(),
          "imported files that hold another number of entries");
  for (std::size_t i = 0; i < imported.entries.size(); ++i) {
    Require(dumped.source.entries[i].word == imported.entries[i].word,
            "an imported word that reads back otherwise");
    Require(dumped.source.entries[i].lines == imported.entries[i].lines,
            "imported lines that read back otherwise");
  }
  // Exported and imported again, they build the same files.
  const std::string exported = Format(tools::ToExchange(dumped.source, page), format);
  std::optional<tools::BuiltCollection> again = Import(exported, format, letter, page, nullptr);
  Require(again.has_value(), "an export that does not import");
  Require(again->files.wordFile == built->files.wordFile &&
              again->files.textFile == built->files.textFile,
          "an export that imports to other files");
}

}  // namespace

void FuzzImportTsv(const std::uint8_t* data, std::size_t size) {
  FuzzImport(data, size, ImportFormat::kTsv);
}

void FuzzImportCsv(const std::uint8_t* data, std::size_t size) {
  FuzzImport(data, size, ImportFormat::kCsv);
}

void FuzzImportJson(const std::uint8_t* data, std::size_t size) {
  FuzzImport(data, size, ImportFormat::kJson);
}

}  // namespace wordview
