#include "menus/main_menu.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

NavigationState MainMenu(Program&) { throw std::logic_error("not built yet"); }
NavigationState SpecialKeyExit(Program&) { throw std::logic_error("not built yet"); }
void Quit(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
