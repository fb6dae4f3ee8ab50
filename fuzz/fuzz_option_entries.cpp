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
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(std::string(3, '\0'));
  const std::string arguments = input.substr(0, split);
  std::vector<std::string> args(1);
  for (char c : arguments) {
    if (c == '\0') {
      args.emplace_back();
    } else {
      args.back() += c;
    }
  }
  // The environment: the first setting of a name counts, as getenv finds it.
  std::vector<std::pair<std::string, std::string>> variables;
  if (split != std::string::npos) {
    std::string rest = input.substr(split + 3);
    for (std::size_t at = 0; at <= rest.size();) {
      std::size_t end = std::min(rest.find('\0', at), rest.size());
      std::string setting = rest.substr(at, end - at);
      if (std::size_t equals = setting.find('='); equals != std::string::npos) {
        variables.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
      }
      at = end + 1;
    }
  }
  auto lookup = [&variables](const char* name) -> const char* {
    for (const auto& [variable, value] : variables) {
      if (variable == name) return value.c_str();
    }
    return nullptr;
  };
  auto parsed = ParseCommandLine(args, lookup);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    RequireMessageOfTheProgram(error->message, "a command-line error");
    Require(error->message.ends_with(kTryHelp),
            "a command-line error without the pointer to --help");
    return;
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  Require(!line.handOffPath.empty() && !line.printer.empty() && !line.sibling.empty(),
          "an option taken with an empty value");
  // What is in force, handed to the sibling as its environment, is in force again there.
  std::vector<std::pair<std::string, std::string>> handed = HandOffEnvironment(line);
  auto handedLookup = [&handed](const char* name) -> const char* {
    for (const auto& [variable, value] : handed) {
      if (variable == name) return value.c_str();
    }
    return nullptr;
  };
  auto inSibling = ParseCommandLine({}, handedLookup);
  const auto* there = std::get_if<CommandLine>(&inSibling);
  Require(there != nullptr && there->handOffPath == line.handOffPath &&
              there->printer == line.printer && there->sibling == line.sibling &&
              there->codePage == line.codePage && there->colours == line.colours,
          "a setting that does not survive the round trip through the sibling");
  if (!variables.empty()) return;  // what follows holds of the arguments alone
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
