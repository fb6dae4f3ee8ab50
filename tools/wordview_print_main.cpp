// wordview-print: turns a wordview printer stream into a PDF.
#include <iostream>
#include <string>
#include <vector>

#include "tools/print_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return wordview::tools::RunPrintCommand(args, std::cin, std::cout, std::cerr);
}
