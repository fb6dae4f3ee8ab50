#include "library/printing.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void PrintList(Program&) {
  throw std::logic_error("not built yet");
}
void PrintPageHeader(Program&) {
  throw std::logic_error("not built yet");
}
void PrintWordLine(Program&) {
  throw std::logic_error("not built yet");
}

}  // namespace wordview
