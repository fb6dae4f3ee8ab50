#include "screen/message_lines.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void ShowMessage(Program&) {
  throw std::logic_error("not built yet");
}
void ShowPrompt(Program&) {
  throw std::logic_error("not built yet");
}
void ShowHintLine(Program&) {
  throw std::logic_error("not built yet");
}

}  // namespace wordview
