// The `wordview-script` command: runs a package on the in-memory machine from scripts of keys,
// waits, shots and expectations, and exits with how the runs went.
#ifndef WORDVIEW_TOOLS_SCRIPT_SCRIPT_COMMAND_H_
#define WORDVIEW_TOOLS_SCRIPT_SCRIPT_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

#include "platform/unix/package_search.h"

namespace wordview::script {

// Exit codes besides 0 (every expectation met; the run quit or still waits for a key, or
// ended as expect-end said).
inline constexpr int kExitFailed = 1;    // an expectation not met, or a key after the end
inline constexpr int kExitBadInput = 2;  // a bad command line or script, a shot not written
inline constexpr int kExitFatal = 3;     // the run ended with the fatal-error report
inline constexpr int kExitHandOff = 4;   // the run left with a result code for the sibling

std::string ScriptUsageText();

// Runs wordview-script with its arguments (without the program name): one line per script
// on `out`, problems on `err`. Returns the exit code.
int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same, with `environment` giving the variables --package finds packages by.
int RunScriptCommandWith(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const VariableLookup& environment);

}  // namespace wordview::script

#endif  // WORDVIEW_TOOLS_SCRIPT_SCRIPT_COMMAND_H_
