// wordview-print: turns a wordview printer stream into a PDF.
#include <iostream>
#include <string>
#include <vector>

#include "platform/terminal_safe_text.h"
#include "tools/print_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // What the tool says quotes names, values and texts from outside.
  wordview::TerminalSafeStream safeOut(std::cout);
  wordview::TerminalSafeStream safeErr(std::cerr);
  int code = wordview::tools::RunPrintCommand(args, std::cin, std::cout, std::cerr);
  return wordview::ExitAfterOutput("wordview-print", code, safeOut.Finish(), std::cerr);
}
