// wordview-data: builds, dumps, checks, exports, imports and searches the data files of a
// wordview package.
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/terminal_safe_text.h"
#include "tools/data_command.h"

namespace {

// The status for an output that cannot be written: find and show answer as grep does, 2 for
// trouble (1 says that nothing was found); the other commands give 1 for such a file.
int WriteFailureCode(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--code-page") {
      ++i;
      continue;
    }
    if (args[i].rfind("--code-page=", 0) == 0) continue;
    return args[i] == "find" || args[i] == "show" ? 2 : 1;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // What the tool says quotes names, values and texts from outside. An export's standard
  // output is the bytes of a file format (tabs, CR LF), written through the code page, which
  // gives no control code: it goes out as it is, past the filter.
  std::ostream dataOut(std::cout.rdbuf());
  wordview::TerminalSafeStream dataAsIs(dataOut, wordview::TerminalSafeStream::Pass::kAsIs);
  wordview::TerminalSafeStream safeOut(std::cout);
  wordview::TerminalSafeStream safeErr(std::cerr);
  int code = wordview::tools::RunDataCommandWithVariable(args, std::cout, std::cerr, dataOut,
                                                         std::getenv("WORDVIEW_CODE_PAGE"));
  int writeError = dataAsIs.Finish();
  if (int error = safeOut.Finish(); writeError == 0) writeError = error;
  return wordview::ExitAfterOutput("wordview-data", code, writeError, std::cerr,
                                   WriteFailureCode(args));
}
