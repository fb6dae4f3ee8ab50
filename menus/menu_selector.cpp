#include "menus/menu_selector.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

int MenuLeftFor(int) { throw std::logic_error("not built yet"); }
void MenuSelector(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
