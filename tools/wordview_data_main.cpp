// wordview-data: builds, dumps and checks the data files of a wordview package.
#include <iostream>
#include <string>
#include <vector>

#include "tools/data_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return wordview::tools::RunDataCommand(args, std::cout, std::cerr);
}
