// A run of one of the tools' commands in a test: its exit code and what it wrote on standard
// output and standard error.
#ifndef WORDVIEW_TOOLS_TOOL_RUN_H_
#define WORDVIEW_TOOLS_TOOL_RUN_H_

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace wordview::tools {

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

// Runs `command` (RunDataCommand, RunHandOffCommand, ...) with the arguments.
template <typename Command>
ToolRun RunCommand(Command command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = command(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_TOOL_RUN_H_
