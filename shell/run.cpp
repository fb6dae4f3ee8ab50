#include "shell/start_up.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

RunOutcome Run(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
