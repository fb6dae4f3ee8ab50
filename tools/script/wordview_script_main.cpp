// wordview-script: runs a package on the in-memory machine from scripts.
#include <iostream>
#include <string>
#include <vector>

#include "tools/script/script_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return wordview::script::RunScriptCommand(args, std::cout, std::cerr);
}
