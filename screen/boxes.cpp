#include "screen/boxes.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void DrawBox(Program&) { throw std::logic_error("not built yet"); }
void ClearRows(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
