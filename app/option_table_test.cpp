/*
 * Holds the option table, the manual page, the usage text and the command-line parser to one
 * another. The manual's options are read from its lines, freed of roff escapes and cut into
 * NamedOption values, then compared as whole vectors with those built from OptionTable(), so a
 * missing, extra or reordered option fails. Its environment paragraphs are gathered into a map and
 * checked against the table in both directions. The last two tests leave the manual aside: one
 * parses a command line, turns it into hand-off variables and parses those, the other searches the
 * usage text.
 */
#include "app/option_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace wordview {
namespace {

// The lines of the manual's section NAME (".SH NAME"), without the heading.
std::vector<std::string> ManualSection(const std::string& name) {
  std::ifstream in(std::string(WORDVIEW_SOURCE_DIR) + "/man/wordview.1");
  // EXPECT, because gtest's ASSERT macros return no value and cannot stand in a function that must
  // return one.
  EXPECT_TRUE(in) << "man/wordview.1 cannot be read";
  std::vector<std::string> lines;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".SH", 0) == 0) {
      // The whole line must match. Another .SH heading closes the section, while a .SS subheading
      // stays among its lines.
      inSection = line == ".SH " + name;
      continue;
    }
    if (inSection) lines.push_back(line);
  }
  EXPECT_FALSE(lines.empty()) << "the manual has no section " << name;
  return lines;
}

// Roff's "\-" as the "-" it prints.
std::string Unescaped(std::string text) {
  // Erases the backslash alone, so "\-\-help" becomes "--help"; each pass removes one, which ends
  // the loop.
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// An option as a manual's tag or the table names it: "--handoff FILE", "--help -h".
struct NamedOption {
  std::string name;
  std::string shortName;
  std::string valueName;
  bool operator==(const NamedOption&) const = default;
};

// gtest prints the options through this when a comparison fails.
std::ostream& operator<<(std::ostream& os, const NamedOption& option) {
  return os << option.name << (option.shortName.empty() ? "" : " " + option.shortName)
            << (option.valueName.empty() ? "" : " " + option.valueName);
}

std::vector<NamedOption> TableOptions() {
  std::vector<NamedOption> options;
  for (const OptionRow& row : OptionTable()) {
    options.push_back(
        {std::string(row.name), std::string(row.shortName), std::string(row.valueName)});
  }
  return options;
}

// The option of a tag line such as `.BI \-\-handoff " FILE"` or `.BR \-\-help " (or " \-h )`.
NamedOption TagOption(const std::string& tag) {
  const std::string text = Unescaped(tag);
  static const std::regex kLong("--[a-z][a-z-]*");
  // The character before must be neither a hyphen nor a small letter, so the "-h" inside "--help"
  // and the "-p" inside "--code-page" are passed over.
  static const std::regex kShort("(^|[^-a-z])(-[a-z])( |\\)|$)");
  // Takes FILE from `" FILE"`; the quoted `" (or "` does not match, having no capitals.
  static const std::regex kValue("\" ([A-Z]+)\"");
  // A part that is not found stays empty, which equals the empty field of a table row without it.
  NamedOption option;
  std::smatch match;
  if (std::regex_search(text, match, kLong)) option.name = match.str(0);
  if (std::regex_search(text, match, kShort)) option.shortName = match.str(2);
  if (std::regex_search(text, match, kValue)) option.valueName = match.str(1);
  return option;
}

TEST(OptionTableTest, TheManualsOptionsAreTheTablesInItsOrder) {
  const std::vector<std::string> lines = ManualSection("OPTIONS");
  std::vector<NamedOption> manual;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == ".TP") manual.push_back(TagOption(lines[i + 1]));
  }
  EXPECT_EQ(manual, TableOptions());
}

TEST(OptionTableTest, TheManualsSynopsisNamesTheTablesOptionsInItsOrder) {
  std::vector<NamedOption> manual;
  for (const std::string& line : ManualSection("SYNOPSIS")) {
    if (line.rfind(".RB [", 0) != 0) continue;
    NamedOption option = TagOption(line);
    option.valueName.clear();  // the value's name is on the line after
    manual.push_back(option);
  }
  std::vector<NamedOption> table = TableOptions();
  // Cleared here too, so that only long and short names are compared.
  for (NamedOption& option : table) option.valueName.clear();
  EXPECT_EQ(manual, table);
}

// Each variable of the manual's ENVIRONMENT that begins WORDVIEW_ is one of the table, and its
// paragraph names the option it gives the default of.
TEST(OptionTableTest, TheManualsEnvironmentIsTheTablesVariables) {
  const std::vector<std::string> lines = ManualSection("ENVIRONMENT");
  std::map<std::string, std::string> manual;  // variable -> its paragraph
  std::string current;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == ".TP" && i + 1 < lines.size()) {
      // substr(3) drops ".B ". Another variable's tag empties `current`, so its paragraph is not
      // gathered.
      current = lines[i + 1].rfind(".B WORDVIEW_", 0) == 0 ? lines[i + 1].substr(3) : "";
      // Enters the variable even if no paragraph follows, so the last loop still checks it.
      if (!current.empty()) manual[current];
      // Steps over the tag line, which is not paragraph text.
      ++i;
    } else if (!current.empty()) {
      manual[current] += Unescaped(lines[i]) + " ";
    }
  }
  std::map<std::string, std::string> table;  // variable -> its option
  for (const OptionRow& row : OptionTable()) {
    if (!row.variable.empty()) table[std::string(row.variable)] = std::string(row.name);
  }
  for (const auto& [variable, option] : table) {
    // ASSERT stops before manual[variable] could insert an empty paragraph for a missing key.
    ASSERT_TRUE(manual.contains(variable)) << variable << " is not in the manual";
    EXPECT_NE(manual[variable].find(option), std::string::npos)
        << variable << " does not name " << option << ": " << manual[variable];
  }
  for (const auto& entry : manual) {
    EXPECT_TRUE(table.contains(entry.first)) << entry.first << " is not in the table";
  }
}

// What main hands the sibling, read back as the sibling's wordview reads it, routes the same.
TEST(OptionTableTest, TheHandedOffEnvironmentRoutesAsTheCommandLineDid) {
  // Mixes the "--name=value" and "--name value" forms; the empty row checks that the defaults
  // survive.
  const std::vector<std::vector<std::string>> kCommandLines = {
      {},
      {"--handoff=/tmp/B.BIN", "--printer", "command:lp -o raw", "--sibling=./next"},
      {"--code-page", "850", "--colours", "16"},
      {"--printer=pdf:out.pdf", "--colours=truecolor", "--code-page=866"},
  };
  for (const std::vector<std::string>& args : kCommandLines) {
    auto parsed = ParseCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const CommandLine& first = std::get<CommandLine>(parsed);
    const auto handed = HandOffEnvironment(first);
    // Answers like getenv, with nullptr for a variable not handed over. The pointers lead into
    // `handed`, which must outlive the second parse.
    auto lookup = [&handed](const char* name) -> const char* {
      for (const auto& [variable, value] : handed) {
        if (variable == name) return value.c_str();
      }
      return nullptr;
    };
    // With no arguments, what `second` holds can come only from the lookup or the defaults.
    auto again = ParseCommandLine({}, lookup);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(again));
    const CommandLine& second = std::get<CommandLine>(again);
    const std::string trace = args.empty() ? "no options" : args[0];
    EXPECT_EQ(second.handOffPath, first.handOffPath) << trace;
    EXPECT_EQ(second.printer, first.printer) << trace;
    EXPECT_EQ(second.sibling, first.sibling) << trace;
    EXPECT_EQ(second.codePage, first.codePage) << trace;
    EXPECT_EQ(second.colours, first.colours) << trace;
  }
}

// --help names every option with its value and every variable.
TEST(OptionTableTest, TheUsageTextNamesEveryRow) {
  const std::string usage = UsageText();
  for (const OptionRow& row : OptionTable()) {
    std::string label = std::string(row.name);
    if (!row.valueName.empty()) label += " " + std::string(row.valueName);
    // The blanks around the label make the name match whole: "--help" with "-h" is sought as "
    // -h, --help ".
    EXPECT_NE(usage.find("  " + (row.shortName.empty() ? "" : std::string(row.shortName) + ", ") +
                         label + " "),
              std::string::npos)
        << label;
    if (!row.variable.empty()) {
      EXPECT_NE(usage.find(row.variable), std::string::npos) << row.variable;
    }
  }
}

}  // namespace
}  // namespace wordview
