#include "app/command_line.h"

#include <algorithm>
#include <string_view>

namespace wordview {

namespace {

// The width of the usage text's synopsis, as narrow as the manual's.
constexpr std::size_t kSynopsisWidth = 75;
// The column the words of an option start in.
constexpr std::size_t kHelpColumn = 21;

const OptionRow* OptionNamed(std::string_view name) {
  for (const OptionRow& row : OptionTable()) {
    if (row.name == name || (!row.shortName.empty() && row.shortName == name)) return &row;
  }
  return nullptr;
}

// Reads a value into the line by its row; `where` says where it came from in a refusal.
std::optional<CommandLineError> Apply(const OptionRow& row, CommandLine& line,
                                      const std::string& value, std::string_view where) {
  std::optional<std::string> fault = row.parse(line, value);
  if (!fault) return std::nullopt;
  return CommandLineError{"wordview: " + std::string(where) + " '" + value + "' " + *fault};
}

// The command line and environment read as ParseCommandLine does, a refusal without the
// pointer to --help that every usage error ends with.
std::variant<CommandLine, CommandLineError> ParseArguments(const std::vector<std::string>& args,
                                                           const EnvironmentLookup& environment) {
  CommandLine line;
  // The options the command line gives; a variable is looked at only where none was given.
  std::vector<const OptionRow*> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    if (auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      hasValue = true;
    }
    const OptionRow* row = OptionNamed(arg);
    if (row == nullptr) return CommandLineError{"wordview: unknown option '" + args[i] + "'"};
    const std::string name(row->name);
    if (row->flag != nullptr) {
      if (hasValue) return CommandLineError{"wordview: option " + name + " takes no value"};
      line.*row->flag = true;
      given.push_back(row);
      continue;
    }
    if (!hasValue) {
      if (i + 1 >= args.size())
        return CommandLineError{"wordview: option " + name + " needs a value"};
      value = args[++i];
    }
    if (value.empty()) return CommandLineError{"wordview: option " + name + " needs a value"};
    if (auto refusal = Apply(*row, line, value, row->valueWhat)) return *refusal;
    given.push_back(row);
  }
  // What is asked for is shown whatever the variables hold: they matter only to a run.
  if (line.help || line.version) return line;
  for (const OptionRow& row : OptionTable()) {
    if (row.variable.empty() || std::find(given.begin(), given.end(), &row) != given.end())
      continue;
    const char* value = environment ? environment(std::string(row.variable).c_str()) : nullptr;
    if (value == nullptr || *value == '\0') continue;
    if (auto refusal = Apply(row, line, value, row.variable)) return *refusal;
  }
  if (!line.package.empty() && !line.demoDirectory.empty()) {
    const OptionRow* package = OptionNamed("--package");
    if (std::find(given.begin(), given.end(), package) != given.end()) {
      return CommandLineError{"wordview: --demo and --package name two packages; give one"};
    }
    line.package.clear();  // --demo names the package this time, whatever WORDVIEW_PACKAGE says
  }
  return line;
}

// The words, separated by blanks, in lines of at most `width` characters; every line after
// the first starts with `indent`.
std::string Wrapped(const std::vector<std::string>& words, std::size_t width,
                    std::string_view indent) {
  std::string text;
  std::size_t lineStart = 0;
  for (const std::string& word : words) {
    if (text.size() > lineStart && text.size() - lineStart + 1 + word.size() > width) {
      text += "\n";
      lineStart = text.size();
      text += indent;
    } else if (text.size() > lineStart) {
      text += " ";
    }
    text += word;
  }
  return text + "\n";
}

// "--handoff FILE", "-h, --help": an option as --help names it.
std::string OptionLabel(const OptionRow& row) {
  std::string label = row.shortName.empty() ? "" : std::string(row.shortName) + ", ";
  label += row.name;
  if (!row.valueName.empty()) label += " " + std::string(row.valueName);
  return label;
}

// "[--handoff FILE]", "[-h | --help]": an option as the synopsis names it.
std::string SynopsisItem(const OptionRow& row) {
  std::string item = "[";
  if (!row.shortName.empty()) item += std::string(row.shortName) + " | ";
  item += row.name;
  if (!row.valueName.empty()) item += " " + std::string(row.valueName);
  return item + "]";
}

// "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args,
                                                             const EnvironmentLookup& environment) {
  auto parsed = ParseArguments(args, environment);
  if (auto* error = std::get_if<CommandLineError>(&parsed))
    error->message += " (try 'wordview --help')";
  return parsed;
}

std::string UsageText() {
  std::vector<std::string> synopsis = {"Usage: wordview"};
  std::string options;
  std::vector<std::string> variables;
  std::vector<std::string> defaulted;
  for (const OptionRow& row : OptionTable()) {
    synopsis.push_back(SynopsisItem(row));
    std::string label = "  " + OptionLabel(row);
    label.resize(std::max(kHelpColumn, label.size() + 1), ' ');
    options += label;
    for (std::size_t start = 0; start <= row.help.size();) {
      std::size_t end = std::min(row.help.find('\n', start), row.help.size());
      if (start > 0) options += std::string(kHelpColumn, ' ');
      options += std::string(row.help.substr(start, end - start)) + "\n";
      start = end + 1;
    }
    if (row.helpList != nullptr) options += row.helpList();
    if (!row.variable.empty()) {
      variables.push_back(std::string(row.variable));
      defaulted.push_back(std::string(row.name));
    }
  }
  std::vector<std::string> environment;
  const std::string sentence = Listed(variables) +
                               ", when set and not empty, give the defaults of " +
                               Listed(defaulted) + "; an option wins.";
  for (std::size_t start = 0; start < sentence.size();) {
    std::size_t end = std::min(sentence.find(' ', start), sentence.size());
    environment.push_back(sentence.substr(start, end - start));
    start = end + 1;
  }
  return Wrapped(synopsis, kSynopsisWidth, std::string(16, ' ')) + "\n" +
         "Shows and prints the word collections of the package in the current directory.\n\n" +
         options + "\n" + Wrapped(environment, 80, "") + "\n" +
         "To leave, press Ctrl+E for the main menu, then 5. The prefix keys of tmux and\n"
         "GNU screen are wordview keys too (Ctrl+B shows the menu again, Ctrl+A the\n"
         "information line): under tmux press Ctrl+B twice, under GNU screen Ctrl+A\n"
         "then a, to send them to wordview.\n";
}

std::vector<std::pair<std::string, std::string>> HandOffEnvironment(const CommandLine& line) {
  std::vector<std::pair<std::string, std::string>> variables;
  for (const OptionRow& row : OptionTable()) {
    if (!row.variable.empty()) variables.emplace_back(row.variable, row.exported(line));
  }
  return variables;
}

}  // namespace wordview
