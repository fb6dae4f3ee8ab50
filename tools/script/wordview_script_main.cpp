// wordview-script: runs a package on the in-memory machine from scripts. What it writes passes
// through the terminal-safe filter, since it quotes scripts and package texts.
#include <iostream>
#include <string>
#include <vector>

#include "platform/terminal_safe_text.h"
#include "tools/script/script_command.h"

int main(int argc, char** argv) {
  wordview::TerminalSafeStream safeOut(std::cout);
  wordview::TerminalSafeStream safeErr(std::cerr);
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = wordview::script::RunScriptCommand(args, std::cout, std::cerr);
  // Standard output is a file the tool writes: one that cannot be written is bad input, 2.
  return wordview::ExitAfterOutput("wordview-script", code, safeOut.Finish(), std::cerr, 2);
}
