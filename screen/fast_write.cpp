#include "screen/fast_write.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void FastWrite(Program&, int, std::string_view) { throw std::logic_error("not built yet"); }

}  // namespace wordview
