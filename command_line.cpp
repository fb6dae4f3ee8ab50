/*
 * Turns the arguments and the environment into one CommandLine or into the message that refuses
 * them, and builds the text of --help. The arguments are read first and leave flags saying which
 * settings they gave; a variable is consulted afterwards, and only for a setting without a flag,
 * so an option's precedence rests on that order. Colour depth, printer destination and code page
 * pass the same checks from either source, with only the name in the message differing. The first
 * fault ends the parse, and the public entry point adds the pointer to --help.
 */
#include "command_line.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/code_page.h"
#include "platform/printer/printer_destination.h"

namespace wordview {

namespace {

// The colour depth a value names, or the usage error; `where` says where the value came
// from.
std::variant<ColourChoice, CommandLineError> ColourChoiceOf(const std::string& value,
                                                            const std::string& where) {
  if (auto choice = ColourChoiceNamed(value)) return *choice;
  return CommandLineError{"wordview: " + where + " '" + value +
                          "' is not auto, truecolor, 256, 16 or 8"};
}

// The refusal of a value that is no usable printer destination, or nothing when it is one;
// `where` names the option or the environment variable it came from.
std::optional<CommandLineError> DestinationRefusal(const std::string& where,
                                                   const std::string& value) {
  // The fault text completes the sentence begun here: for 'lpt1' it starts "is not file:PATH", so
  // it has to read on after the quoted value.
  std::string fault = PrinterDestinationFault(value);
  if (fault.empty()) return std::nullopt;
  return CommandLineError{"wordview: " + where + " '" + value + "' " + fault};
}

// The environment variables that give the defaults of the routing options.
struct EnvironmentDefault {
  const char* name;
  // A pointer to member lets one table serve both passes: its address in the CommandLine shows
  // which option was given, and a variable's value is stored through it.
  std::string CommandLine::*target;
};
// Only settings kept as plain text belong here. Code page, colours and keep-screen have to be
// converted or checked against fixed values, so each has its own step. A row's index is also its
// index in routingOption.
constexpr std::array<EnvironmentDefault, 3> kEnvironmentDefaults = {{
    {"WORDVIEW_HANDOFF", &CommandLine::handOffPath},
    {"WORDVIEW_PRINTER", &CommandLine::printer},
    {"WORDVIEW_SIBLING", &CommandLine::sibling},
}};

// The refusal of a number that is no supported code page; `where` names the option or the
// environment variable it came from.
CommandLineError UnknownCodePage(std::string_view where, std::string_view value) {
  return CommandLineError{"wordview: " + std::string(where) + " '" + std::string(value) +
                          "' is not a code page wordview knows; it knows " +
                          SupportedCodePageList()};
}

// The code pages for --help, "437 English, 737 Greek, ...", in lines that fit 80 columns.
std::string CodePageLines(std::string_view indent) {
  std::string lines(indent);
  // The offset of the current line's first character, so that lines.size() - lineStart is the
  // width used so far, indent included.
  std::size_t lineStart = 0;
  const auto& pages = SupportedCodePages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::string item = std::to_string(pages[i].number) + " " + std::string(pages[i].languages) +
                       (i + 1 < pages.size() ? "," : "");
    if (lines.size() - lineStart + 1 + item.size() > 80) {
      lines += "\n";
      lineStart = lines.size();
      lines += indent;
    } else if (lines.size() - lineStart > indent.size()) {
      // A line no wider than the indent holds no item yet, so its first item gets no space and
      // stays aligned.
      lines += " ";
    }
    lines += item;
  }
  return lines + "\n";
}

// The command line and environment read as ParseCommandLine does, a refusal without the
// pointer to --help that every usage error ends with.
std::variant<CommandLine, CommandLineError> ParseArguments(const std::vector<std::string>& args,
                                                           const EnvironmentLookup& environment) {
  CommandLine line;
  // What the command line gives; a variable is looked at only where no option was given.
  bool colourOption = false;
  bool codePageOption = false;
  bool keepScreenOption = false;
  // One flag for each row of kEnvironmentDefaults, set when the command line gives that row's
  // option.
  std::array<bool, kEnvironmentDefaults.size()> routingOption{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so a value may hold more of them: --printer=command:a=b gives
    // "command:a=b". An argument without the leading "--" is never split.
    if (auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      // Kept apart from the value itself, so that "--sibling=" is refused as empty instead of
      // taking the next argument as its value.
      hasValue = true;
    }
    if (arg == "-h") arg = "--help";
    if (arg == "--help" || arg == "--version" || arg == "--keep-screen") {
      if (hasValue) return CommandLineError{"wordview: option " + arg + " takes no value"};
      (arg == "--help" ? line.help : arg == "--version" ? line.version : line.keepScreen) = true;
      // Help and version need no such flag, because they return before a variable is read. The
      // loop goes on after them, so a bad argument behind --help is still refused.
      keepScreenOption = keepScreenOption || arg == "--keep-screen";
      continue;
    }
    std::string codePage;
    std::string colours;
    // Code page and colours go to local strings first, since their fields hold converted values.
    // The other options are written straight into the result, and null marks an unknown name.
    std::string* target = arg == "--handoff"     ? &line.handOffPath
                          : arg == "--printer"   ? &line.printer
                          : arg == "--sibling"   ? &line.sibling
                          : arg == "--code-page" ? &codePage
                          : arg == "--colours"   ? &colours
                          : arg == "--demo"      ? &line.demoDirectory
                                                 : nullptr;
    if (target == nullptr) {
      // Quotes args[i] and not arg, so that the user sees the argument as typed, with any "=value"
      // that was split off.
      return CommandLineError{"wordview: unknown option '" + args[i] + "'"};
    }
    if (!hasValue) {
      if (i + 1 >= args.size())
        return CommandLineError{"wordview: option " + arg + " needs a value"};
      // Advancing i here keeps the loop from reading the value as an option of its own.
      value = args[++i];
    }
    if (value.empty()) return CommandLineError{"wordview: option " + arg + " needs a value"};
    if (arg == "--printer") {
      if (auto refusal = DestinationRefusal("printer destination", value)) return *refusal;
    }
    *target = value;
    // Finds the row by comparing addresses. For --demo, --code-page and --colours no row matches
    // and the flags stay as they were.
    for (std::size_t v = 0; v < kEnvironmentDefaults.size(); ++v) {
      if (target == &(line.*kEnvironmentDefaults[v].target)) routingOption[v] = true;
    }
    codePageOption = codePageOption || target == &codePage;
    colourOption = colourOption || target == &colours;
    if (target == &codePage) {
      std::optional<int> number = ParseCodePageNumber(value);
      if (!number) return UnknownCodePage("code page", value);
      line.codePage = *number;
    }
    if (target == &colours) {
      auto choice = ColourChoiceOf(colours, "colour depth");
      if (auto* error = std::get_if<CommandLineError>(&choice)) return *error;
      line.colours = std::get<ColourChoice>(choice);
    }
  }
  // What is asked for is shown whatever the variables hold: they matter only to a run.
  if (line.help || line.version) return line;
  // An empty lookup, the default argument of ParseCommandLine, counts as no variables set; calling
  // an empty std::function would throw. A variable set to the empty string also comes back as
  // null.
  auto variable = [&environment](const char* name) -> const char* {
    const char* value = environment ? environment(name) : nullptr;
    return value != nullptr && *value != '\0' ? value : nullptr;
  };
  // When the option was given the variable is not even read, so a bad value in it cannot stop the
  // run.
  if (const char* colours = colourOption ? nullptr : variable("WORDVIEW_COLOURS")) {
    auto choice = ColourChoiceOf(colours, "WORDVIEW_COLOURS");
    if (auto* error = std::get_if<CommandLineError>(&choice)) return *error;
    line.colours = std::get<ColourChoice>(choice);
  }
  for (std::size_t v = 0; v < kEnvironmentDefaults.size(); ++v) {
    const EnvironmentDefault& setting = kEnvironmentDefaults[v];
    const char* value = routingOption[v] ? nullptr : variable(setting.name);
    if (value == nullptr) continue;
    // Only the printer destination has a form to check; the hand-off path and the sibling are
    // taken as they stand.
    if (setting.target == &CommandLine::printer) {
      if (auto refusal = DestinationRefusal(setting.name, value)) return *refusal;
    }
    line.*setting.target = value;
  }
  if (const char* value = codePageOption ? nullptr : variable("WORDVIEW_CODE_PAGE")) {
    std::optional<int> number = ParseCodePageNumber(value);
    if (!number) return UnknownCodePage("WORDVIEW_CODE_PAGE", value);
    line.codePage = *number;
  }
  if (const char* value = keepScreenOption ? nullptr : variable("WORDVIEW_KEEP_SCREEN")) {
    // The view makes the comparisons below compare characters; on the bare pointer they would
    // compare addresses.
    std::string_view keep(value);
    if (keep != "0" && keep != "1") {
      return CommandLineError{"wordview: WORDVIEW_KEEP_SCREEN '" + std::string(keep) +
                              "' is not 0 or 1"};
    }
    line.keepScreen = keep == "1";
  }
  return line;
}

}  // namespace

std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args,
                                                             const EnvironmentLookup& environment) {
  auto parsed = ParseArguments(args, environment);
  // get_if points into parsed, so the text appended here is in the returned value. Adding it in
  // this one place lets every refusal above end without it.
  if (auto* error = std::get_if<CommandLineError>(&parsed))
    error->message += " (try 'wordview --help')";
  return parsed;
}

// The defaults named in this text are typed out, so a change to an initialiser in CommandLine has
// to be repeated here. The code pages come from the supported list instead; CodePageLines ends
// with its own newline, so the literal after it starts a fresh line.
std::string UsageText() {
  return "Usage: wordview [--handoff FILE] [--printer DEST] [--sibling PROGRAM]\n"
         "                [--code-page N] [--colours DEPTH] [--demo DIR]\n"
         "                [--keep-screen] [-h | --help] [--version]\n"
         "\n"
         "Shows and prints the word collections of the package in the current directory.\n"
         "\n"
         "  --demo DIR         copy the installed demo package into DIR (files already\n"
         "                     there are kept) and run in DIR\n"
         "  --handoff FILE     the 16-byte hand-off block shared with the other programs\n"
         "                     of the package (default HANDOFF.BIN)\n"
         "  --printer DEST     where printed listings go (default file:PRINTER.PRN):\n"
         "                       file:PATH     the raw printer stream appended to a file\n"
         "                       device:PATH   a printer device such as /dev/usb/lp0\n"
         "                       command:CMD   each job piped to a command (lp -o raw);\n"
         "                                     its failure is the printer's, its standard\n"
         "                                     error shown after the end\n"
         "                       pdf:PATH      each job drawn as a PDF by wordview-print\n"
         "                     After the end, a line on standard error says where the jobs\n"
         "                     went.\n"
         "  --sibling PROGRAM  the program run when the user leaves (default RORAZUZU)\n"
         "  --code-page N      the DOS code page the package is written in (default 437):\n" +
         CodePageLines("                       ") +
         "  --colours DEPTH    the terminal's colours: auto (default: what the terminal\n"
         "                     says), truecolor, 256, 16 or 8\n"
         "  --keep-screen      leave the last screen in the terminal at the end, as on the\n"
         "                     PC, instead of giving the shell its own screen back\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n"
         "\n"
         "WORDVIEW_HANDOFF, WORDVIEW_PRINTER, WORDVIEW_SIBLING, WORDVIEW_CODE_PAGE and\n"
         "WORDVIEW_COLOURS, when set and not empty, give the defaults of --handoff,\n"
         "--printer, --sibling, --code-page and --colours; WORDVIEW_KEEP_SCREEN=1 is\n"
         "--keep-screen. An option wins.\n"
         "\n"
         "To leave, press Ctrl+E for the main menu, then 5. The prefix keys of tmux and\n"
         "GNU screen are wordview keys too (Ctrl+B shows the menu again, Ctrl+A the\n"
         "information line): under tmux press Ctrl+B twice, under GNU screen Ctrl+A\n"
         "then a, to send them to wordview.\n";
}

}  // namespace wordview
