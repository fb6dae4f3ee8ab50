// wordview-data: builds, dumps, checks, exports, imports and searches the data files of a
// wordview package.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/terminal_safe_text.h"
#include "tools/data_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // What the tool says quotes names, values and texts from outside. An export's standard
  // output is the bytes of a file format (tabs, CR LF), written through the code page, which
  // gives no control code: it goes out as it is, past the filter.
  std::ostream dataOut(std::cout.rdbuf());
  wordview::TerminalSafeStream safeOut(std::cout);
  wordview::TerminalSafeStream safeErr(std::cerr);
  int code = wordview::tools::RunDataCommandWithVariable(args, std::cout, std::cerr, dataOut,
                                                         std::getenv("WORDVIEW_CODE_PAGE"));
  dataOut.flush();
  return code;
}
