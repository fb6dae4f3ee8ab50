#include "shell/start_up.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

NavigationState StartUp(Program&) { throw std::logic_error("not built yet"); }
void HandOffAndRun(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
