// The command line of wordview. The options only route the machine (where the hand-off block,
// the printer stream and the sibling are); the program's own configuration comes from its
// data files and the hand-off block.
#ifndef WORDVIEW_COMMAND_LINE_H_
#define WORDVIEW_COMMAND_LINE_H_

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/terminal/colours.h"

namespace wordview {

struct CommandLine {
  std::string handOffPath = "HANDOFF.BIN";
  std::string printer = "file:PRINTER.PRN";
  std::string sibling = "RORAZUZU";
  int codePage = 437;  // the code page the package's bytes are drawn in
  ColourChoice colours = ColourChoice::kAuto;
  // --demo DIR: copy the installed demo package into DIR (nothing there is replaced) and run
  // there; empty when not asked for.
  std::string demoDirectory;
  // --keep-screen (or WORDVIEW_KEEP_SCREEN=1): the last screen stays in the terminal at the
  // end, instead of the shell's own screen given back with the last message below it.
  bool keepScreen = false;
  bool help = false;
  bool version = false;
};

// A command line that cannot be used, with the one-line message for standard error.
struct CommandLineError {
  std::string message;
};

// Looks up an environment variable: its value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Parses the arguments after the program name. Options take their value as the next
// argument or after '='. WORDVIEW_HANDOFF, WORDVIEW_PRINTER, WORDVIEW_SIBLING and
// WORDVIEW_CODE_PAGE give the defaults of --handoff, --printer, --sibling and --code-page, so
// that a setting survives a round trip through the sibling; an option wins, and an empty variable
// counts as unset. A bad value in a variable is refused like a bad option, naming the variable.
// WORDVIEW_COLOURS gives the default of --colours in the same way, WORDVIEW_KEEP_SCREEN (0 or
// 1) that of --keep-screen. With --help or --version no variable is looked at.
std::variant<CommandLine, CommandLineError> ParseCommandLine(
    const std::vector<std::string>& args, const EnvironmentLookup& environment = {});

// The text of --help.
std::string UsageText();

}  // namespace wordview

#endif  // WORDVIEW_COMMAND_LINE_H_
