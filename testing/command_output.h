// What a command prints on its standard output, for tests that read files back with the
// machine's own tools (pdfinfo, pdftotext). The command goes to /bin/sh: tests build it from
// paths they made themselves.
#ifndef WORDVIEW_TESTING_COMMAND_OUTPUT_H_
#define WORDVIEW_TESTING_COMMAND_OUTPUT_H_

#include <cstdio>
#include <string>

namespace wordview {

// The command's standard output; empty when it cannot be started.
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  ::pclose(pipe);
  return output;
}

}  // namespace wordview

#endif  // WORDVIEW_TESTING_COMMAND_OUTPUT_H_
