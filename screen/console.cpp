#include "screen/console.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void Locate(Program&, int, int, Step) { throw std::logic_error("not built yet"); }
void LocateColumn(Program&, int, Step) { throw std::logic_error("not built yet"); }

}  // namespace wordview
