#include "library/printer_channel.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void PrintText(Program&, std::string_view) {
  throw std::logic_error("not built yet");
}
void PrintLineEnd(Program&) {
  throw std::logic_error("not built yet");
}

}  // namespace wordview
