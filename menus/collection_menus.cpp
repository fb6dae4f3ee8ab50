#include "menus/collection_menus.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

NavigationState CollectionDMenu(Program&) { throw std::logic_error("not built yet"); }
NavigationState CollectionRMenu(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
