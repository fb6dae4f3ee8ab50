// Placeholder until the terminal backend is built.
#include "platform/terminal/terminal.h"

namespace wordview {

std::unique_ptr<Terminal> Terminal::Open(std::string& error) {
  error = "wordview: the terminal backend is not built yet";
  return nullptr;
}

}  // namespace wordview
