/*
 * Holds the table of command-line options together with the functions that read their values. Each
 * setter checks a value, stores it in the CommandLine and returns nothing, or returns the words
 * that follow the quoted value in the error message and leaves the CommandLine untouched. The rows
 * tie these setters to names, environment variables, help text and the functions that turn the
 * setting back into text for the sibling. What a row exports is later read by the same row's
 * parse, so the two must agree on the format.
 */
#include "app/option_table.h"

#include <array>

#include "platform/code_page.h"
#include "platform/printer/printer_destination.h"
#include "platform/unix/package_search.h"

namespace wordview {

namespace {

// PrinterDestinationFault signals a good value with an empty string, the table with nullopt; this
// translates between the two. Only the value is judged here, as the destination is opened later,
// in main.
std::optional<std::string> SetPrinter(CommandLine& line, const std::string& value) {
  if (std::string fault = PrinterDestinationFault(value); !fault.empty()) return fault;
  line.printer = value;
  return std::nullopt;
}

// Checks the form of the name only. Whether such a package is installed is found out when main
// looks for its folder.
std::optional<std::string> SetPackage(CommandLine& line, const std::string& value) {
  if (std::string fault = PackageNameFault(value); !fault.empty()) return fault;
  line.package = value;
  return std::nullopt;
}

std::optional<std::string> SetCodePage(CommandLine& line, const std::string& value) {
  std::optional<int> number = ParseCodePageNumber(value);
  // The list comes from the same source as the help text, so the message keeps step with the
  // supported pages.
  if (!number) return "is not a code page wordview knows; it knows " + SupportedCodePageList();
  line.codePage = *number;
  return std::nullopt;
}

// The export uses ColourChoiceName, so each name it gives has to be one that ColourChoiceNamed
// accepts here; otherwise a wordview started again from the sibling would refuse its own setting.
std::optional<std::string> SetColours(CommandLine& line, const std::string& value) {
  std::optional<ColourChoice> choice = ColourChoiceNamed(value);
  if (!choice) return "is not auto, truecolor, 256, 16 or 8";
  line.colours = *choice;
  return std::nullopt;
}

// Typing the option sets the flag directly, so this reads only the variable. Just the exact
// strings count: "1" turns it on, "0" turns it off, and "yes" or "01" is refused.
std::optional<std::string> SetCursorShape(CommandLine& line, const std::string& value) {
  if (value != "0" && value != "1") return "is not 0 or 1";
  line.cursorShape = value == "1";
  return std::nullopt;
}

std::optional<std::string> SetKeepScreen(CommandLine& line, const std::string& value) {
  if (value != "0" && value != "1") return "is not 0 or 1";
  line.keepScreen = value == "1";
  return std::nullopt;
}

// The code pages for --help, "437 English, 737 Greek, ...", in lines that fit 80 columns.
std::string CodePageLines() {
  constexpr std::string_view kIndent = "                       ";
  std::string lines(kIndent);
  // Offset in `lines` at which the current line begins, so that lines.size() - lineStart is its
  // width so far, indentation included.
  std::size_t lineStart = 0;
  const auto& pages = SupportedCodePages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The comma belongs to the item and counts towards its width; the last item has none.
    std::string item = std::to_string(pages[i].number) + " " + std::string(pages[i].languages) +
                       (i + 1 < pages.size() ? "," : "");
    // The 1 is the space before the item. With 70 columns used, an item of 9 makes 80 and stays,
    // while one of 10 makes 81 and starts a new line.
    if (lines.size() - lineStart + 1 + item.size() > 80) {
      lines += "\n";
      // Taken after the newline and before the indentation, so the newline is not counted in the
      // width and the indentation is.
      lineStart = lines.size();
      lines += kIndent;
    } else if (lines.size() - lineStart > kIndent.size()) {
      // Reached only when the line already holds an item; the first one follows the indentation
      // directly.
      lines += " ";
    }
    lines += item;
  }
  return lines + "\n";
}

std::optional<std::string> SetReader(CommandLine& line, const std::string& value) {
  if (value != "1" && value != "0") return "is not 1 (reading mode) or 0";
  line.reader = value == "1";
  return std::nullopt;
}

// The size is written out and has to change with the rows: too small does not compile, too large
// leaves blank rows at the end that readers of the table would take for options. The lambdas
// capture nothing, which is what lets them convert to the plain function pointers of OptionRow.
const std::array<OptionRow, 14> kOptions = {{
    {.name = "--handoff",
     .valueName = "FILE",
     .parse = [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
       // Any path is accepted here. main compares the result with the default to decide whether
       // the block may move to the state folder, so giving HANDOFF.BIN explicitly is the same as
       // not giving the option.
       line.handOffPath = value;
       return std::nullopt;
     },
     .variable = "WORDVIEW_HANDOFF",
     .exported = [](const CommandLine& line) { return line.handOffPath; },
     .help = "the 16-byte hand-off block shared with the other programs\n"
             "of the package (default HANDOFF.BIN)"},
    {.name = "--printer",
     .valueName = "DEST",
     .valueWhat = "printer destination",
     .parse = SetPrinter,
     .variable = "WORDVIEW_PRINTER",
     .exported = [](const CommandLine& line) { return line.printer; },
     .help = "where printed listings go (default file:PRINTER.PRN):\n"
             "  file:PATH     the raw printer stream appended to a file\n"
             "  device:PATH   a printer device such as /dev/usb/lp0\n"
             "  command:CMD   each job piped to a command (lp -o raw);\n"
             "                its failure is the printer's, its standard\n"
             "                error shown after the end\n"
             "  pdf:PATH      each job drawn as a PDF by wordview-print\n"
             "  text:PATH     each job appended as the text of its sheets\n"
             "  cups:QUEUE    each job's PDF sent to a CUPS queue (cups:\n"
             "                for the default one); cups-raw:QUEUE sends\n"
             "                the stream itself\n"
             "After the end, a line on standard error says where the jobs\n"
             "went."},
    {.name = "--sibling",
     .valueName = "PROGRAM",
     .parse = [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
       // Not checked here; a program that cannot be run is reported by main when the hand-off is
       // tried.
       line.sibling = value;
       return std::nullopt;
     },
     .variable = "WORDVIEW_SIBLING",
     .exported = [](const CommandLine& line) { return line.sibling; },
     .help = "the program run when the user leaves (default RORAZUZU)"},
    {.name = "--code-page",
     .valueName = "N",
     .valueWhat = "code page",
     .parse = SetCodePage,
     .variable = "WORDVIEW_CODE_PAGE",
     .exported = [](const CommandLine& line) { return std::to_string(line.codePage); },
     .help = "the DOS code page the package is written in (default 437):",
     .helpList = CodePageLines},
    {.name = "--colours",
     .valueName = "DEPTH",
     .valueWhat = "colour depth",
     .parse = SetColours,
     .variable = "WORDVIEW_COLOURS",
     .exported =
         [](const CommandLine& line) { return std::string(ColourChoiceName(line.colours)); },
     .help = "the terminal's colours: auto (default: what the terminal\n"
             "says), truecolor, 256, 16 or 8"},
    {.name = "--demo",
     .valueName = "DIR",
     .parse = [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
       // This row has no variable, so the environment cannot ask for a copy and the request is not
       // passed to the sibling: a wordview started again from there does not copy the demo a
       // second time.
       line.demoDirectory = value;
       return std::nullopt;
     },
     .help = "copy the installed demo package into DIR (files already\n"
             "there are kept) and run in DIR"},
    {.name = "--package",
     .valueName = "NAME",
     .valueWhat = "package name",
     .parse = SetPackage,
     .variable = "WORDVIEW_PACKAGE",
     .exported = [](const CommandLine& line) { return line.package; },
     .help = "run the installed package NAME: wordview/packages/NAME in\n"
             "$XDG_DATA_HOME (~/.local/share), then $XDG_DATA_DIRS\n"
             "(/usr/local/share:/usr/share). Where its folder cannot be\n"
             "written, the block and the printer file are kept in\n"
             "~/.local/state/wordview"},
    {.name = "--list-packages",
     .flag = &CommandLine::listPackages,
     .help = "list the installed packages, each with its folder"},
    {.name = "--keep-screen",
     .flag = &CommandLine::keepScreen,
     .parse = SetKeepScreen,
     .variable = "WORDVIEW_KEEP_SCREEN",
     .exported = [](const CommandLine& line) { return std::string(line.keepScreen ? "1" : "0"); },
     .help = "leave the last screen in the terminal at the end, as on the\n"
             "PC, instead of giving the shell its own screen back"},
    {.name = "--reader",
     .flag = &CommandLine::reader,
     .parse = SetReader,
     .variable = "WORDVIEW_READER",
     .exported = [](const CommandLine& line) { return std::string(line.reader ? "1" : "0"); },
     .help = "reading mode for screen readers and braille displays: lines\n"
             "and shades sent as blanks, the cursor at what to read"},
    {.name = "--cursor-shape",
     .flag = &CommandLine::cursorShape,
     .parse = SetCursorShape,
     .variable = "WORDVIEW_CURSOR_SHAPE",
     .exported = [](const CommandLine& line) { return std::string(line.cursorShape ? "1" : "0"); },
     .help = "set the cursor's shape even where the terminal's\n"
             "description does not say it can (by default only where it\n"
             "does)"},
    {.name = "--record",
     .valueName = "FILE",
     .parse = [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
       // The file is opened by main, before the terminal is, so a path that cannot be written ends
       // the program with the screen still untouched.
       line.record = value;
       return std::nullopt;
     },
     .variable = "WORDVIEW_RECORD",
     // Handed on empty, so that wordview started again by the sibling does not write over
     // the recording of this run.
     .exported = [](const CommandLine&) { return std::string(); },
     .help = "record the terminal session into FILE (asciicast v2, for\n"
             "asciinema play), at most 64 MiB of it"},
    {.name = "--help", .shortName = "-h", .flag = &CommandLine::help, .help = "show this text"},
    {.name = "--version", .flag = &CommandLine::version, .help = "show the version"},
}};

}  // namespace

// The span refers to the static array, so it stays valid for the whole run and callers need not
// copy it.
std::span<const OptionRow> OptionTable() {
  return kOptions;
}

}  // namespace wordview
