#include "screen/waits.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void ShortWait(Program&) {
  throw std::logic_error("not built yet");
}
void LongWait(Program&) {
  throw std::logic_error("not built yet");
}
void AbortableWait(Program&) {
  throw std::logic_error("not built yet");
}

}  // namespace wordview
