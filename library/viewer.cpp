#include "library/viewer.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void ViewRange(Program&) { throw std::logic_error("not built yet"); }
void ViewAll(Program&) { throw std::logic_error("not built yet"); }
void ShowScreenTitle(Program&) { throw std::logic_error("not built yet"); }
void ShowWordLine(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
