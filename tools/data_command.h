// The `wordview-data` command: build a package's data files from their readable sources, dump
// them back to sources, check a package directory for everything that would stop the program
// or make it show wrongly, and take a collection out to other programs and back.
#ifndef WORDVIEW_TOOLS_DATA_COMMAND_H_
#define WORDVIEW_TOOLS_DATA_COMMAND_H_

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace wordview::tools {

// Exit codes of the tools.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitUsage = 2;

// A usage error of wordview-data on `err`, with the pointer to --help; returns kExitUsage.
int DataUsageError(std::ostream& err, const std::string& problem);

// Whether `directory` is one a command of wordview-data can work in; says why not on `err`.
bool UsableDataDirectory(const std::filesystem::path& directory, std::ostream& err);

// Each error on a line of its own, after "WHERE: ".
void ReportErrors(std::ostream& err, const std::string& where,
                  const std::vector<std::string>& errors);

// The usage text of wordview-data.
std::string DataUsageText();

// Runs wordview-data with its arguments (without the program name). A dump goes to `out`;
// messages, findings and usage go to `err`. Returns the exit code.
int RunDataCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same, with the stream that takes what export writes on standard output (the bytes of a
// file format, which no filter may change) and the value of WORDVIEW_CODE_PAGE (null when
// unset), the package's code page when no --code-page is given.
int RunDataCommandWithVariable(const std::vector<std::string>& args, std::ostream& out,
                               std::ostream& err, std::ostream& dataOut,
                               const char* codePageVariable);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_DATA_COMMAND_H_
