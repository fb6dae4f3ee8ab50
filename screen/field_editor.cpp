#include "screen/field_editor.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void FieldEditor(Program&) {
  throw std::logic_error("not built yet");
}

}  // namespace wordview
