#include "shell/colour_scheme.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void ColourDefaults(Program&) { throw std::logic_error("not built yet"); }
void MainMenuScheme(Program&) { throw std::logic_error("not built yet"); }
void CollectionDScheme(Program&) { throw std::logic_error("not built yet"); }
void CollectionRScheme(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
