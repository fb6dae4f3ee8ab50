// wordview-handoff: shows and sets the hand-off block of a wordview package.
#include <iostream>
#include <string>
#include <vector>

#include "tools/handoff_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return wordview::tools::RunHandOffCommand(args, std::cout, std::cerr);
}
