// The `wordview-data` command: build a package's data files from their readable sources, dump
// them back to sources, check a package directory for everything that would stop the program
// or make it show wrongly, and take a collection out to other programs and back.
#ifndef WORDVIEW_TOOLS_DATA_COMMAND_H_
#define WORDVIEW_TOOLS_DATA_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace wordview::tools {

// Exit codes of the tools.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitUsage = 2;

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
