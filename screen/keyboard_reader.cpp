#include "screen/keyboard_reader.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void ReadKey(Program&) {
  throw std::logic_error("not built yet");
}
void ReadNextKey(Program&) {
  throw std::logic_error("not built yet");
}
void PollKey(Program&) {
  throw std::logic_error("not built yet");
}
void FlushKeys(Program&) {
  throw std::logic_error("not built yet");
}
void ShowInfoLine(Program&) {
  throw std::logic_error("not built yet");
}

}  // namespace wordview
