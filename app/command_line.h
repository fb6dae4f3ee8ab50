// The command line of wordview. The options only route the machine (where the hand-off block,
// the printer stream and the sibling are); the program's own configuration comes from its
// data files and the hand-off block.
#ifndef WORDVIEW_APP_COMMAND_LINE_H_
#define WORDVIEW_APP_COMMAND_LINE_H_

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/option_table.h"

namespace wordview {

// A command line that cannot be used, with the one-line message for standard error.
struct CommandLineError {
  std::string message;
};

// Looks up an environment variable: its value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Parses the arguments after the program name by the option table. Options take their value
// as the next argument or after '='. An option's variable (WORDVIEW_HANDOFF, ...) gives its
// default, so that a setting survives a round trip through the sibling; an option wins, and an
// empty variable counts as unset. A bad value in a variable is refused like a bad option,
// naming the variable. With --help or --version no variable is looked at.
std::variant<CommandLine, CommandLineError> ParseCommandLine(
    const std::vector<std::string>& args, const EnvironmentLookup& environment = {});

// The text of --help.
std::string UsageText();

// The variables handed to the sibling, each with the value in force, so that wordview started
// again from there routes as this run did.
std::vector<std::pair<std::string, std::string>> HandOffEnvironment(const CommandLine& line);

}  // namespace wordview

#endif  // WORDVIEW_APP_COMMAND_LINE_H_
