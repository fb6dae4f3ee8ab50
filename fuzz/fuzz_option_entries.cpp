// The fuzz entries of what the user and the print job hand the machine: the command line,
// the printer destination and command, and the printer stream laid out on sheets.
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_rules.h"
#include "platform/printer/command_words.h"
#include "platform/printer/printer_destination.h"
#include "tools/printed_sheets.h"

namespace wordview {
namespace {

// What every usage error of the command line ends with.
constexpr char kTryHelp[] = " (try 'wordview --help')";

// A message for standard error begins with the program's name.
void RequireMessageOfTheProgram(const std::string& message, const char* what) {
  Require(message.rfind("wordview: ", 0) == 0, std::string(what) + " without the program's name");
}

// A word between single quotes, each quote in it written as '\''.
std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

void FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  auto parsed = ParseCommandLine(args);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    RequireMessageOfTheProgram(error->message, "a command-line error");
    Require(error->message.ends_with(kTryHelp),
            "a command-line error without the pointer to --help");
    return;
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  Require(!line.handOffPath.empty() && !line.printer.empty() && !line.sibling.empty(),
          "an option taken with an empty value");
  // What was taken, given back as options with separate values, is taken the same.
  std::vector<std::string> again = {"--handoff",  line.handOffPath, "--printer",
                                    line.printer, "--sibling",      line.sibling};
  if (line.help) again.push_back("--help");
  if (line.version) again.push_back("--version");
  auto reparsed = ParseCommandLine(again);
  const auto* same = std::get_if<CommandLine>(&reparsed);
  Require(same != nullptr && same->handOffPath == line.handOffPath &&
              same->printer == line.printer && same->sibling == line.sibling &&
              same->help == line.help && same->version == line.version,
          "a command line that does not read back as itself");
}

void FuzzPrinterDestination(const std::uint8_t* data, std::size_t size) {
  const std::string destination(reinterpret_cast<const char*>(data), size);
  std::string error;
  // Nothing is opened before the first byte of a job, so no job is started here.
  std::unique_ptr<PrinterPort> printer = OpenPrinterDestination(destination, error);
  if (printer == nullptr) {
    Require(!error.empty(), "a destination refused without a message");
    RequireMessageOfTheProgram(error, "a destination's refusal");
    // A destination the printer refuses is one the command line refuses, in the same words
    // and the pointer to --help (an empty value is refused sooner, as a missing one).
    if (destination.empty()) return;
    auto refused = ParseCommandLine({"--printer", destination});
    const auto* refusal = std::get_if<CommandLineError>(&refused);
    Require(refusal != nullptr && refusal->message == error + kTryHelp,
            "a destination the printer refuses and the command line takes or words otherwise");
    return;
  }
  // A destination the printer takes is one the command line takes too.
  auto parsed = ParseCommandLine({"--printer", destination});
  Require(std::holds_alternative<CommandLine>(parsed),
          "a destination the printer takes and the command line refuses");
}

void FuzzCommandWords(const std::uint8_t* data, std::size_t size) {
  const std::string command(reinterpret_cast<const char*>(data), size);
  auto words = SplitCommandWords(command);
  if (!words) return;
  // The words, each quoted and joined by blanks, split into the same words.
  std::string joined;
  for (const std::string& word : *words) joined += Quoted(word) + " ";
  auto again = SplitCommandWords(joined);
  Require(again && *again == *words, "quoted words that split otherwise");
}

void FuzzPrintedSheets(const std::uint8_t* data, std::size_t size) {
  using tools::LayOutSheets, tools::PrintedGlyph, tools::PrintedSheet, tools::kSheetColumns,
      tools::kSheetLines;
  const std::vector<PrintedSheet> sheets =
      LayOutSheets(std::string_view(reinterpret_cast<const char*>(data), size));
  Require(!sheets.empty(), "a stream laid out on no sheet");
  std::size_t glyphs = 0;
  for (const PrintedSheet& sheet : sheets) {
    for (const PrintedGlyph& glyph : sheet.glyphs) {
      const int width = glyph.doubleWidth ? 2 : 1;
      Require(glyph.line >= 0 && glyph.line < kSheetLines, "a glyph off the sheet's lines");
      Require(glyph.column >= 0 && glyph.column + width <= kSheetColumns,
              "a glyph off the sheet's columns");
      Require(glyph.code > ' ' && glyph.code != 0x7F && glyph.code != 0xFF,
              "a control code or blank laid out as a glyph");
    }
    glyphs += sheet.glyphs.size();
  }
  Require(glyphs <= size, "more glyphs than bytes");
  Require(sheets.size() == 1 || !sheets.back().glyphs.empty(),
          "a stream that ends on a sheet without a glyph");
}

}  // namespace wordview
