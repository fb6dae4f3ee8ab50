// wordview-data: builds, dumps, checks, exports, imports and searches the data files of a
// wordview package.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/data_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return wordview::tools::RunDataCommandWithVariable(args, std::cout, std::cerr,
                                                     std::getenv("WORDVIEW_CODE_PAGE"));
}
