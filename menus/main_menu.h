// The hub of navigation: the main menu, the routing of special keys, and quitting.
#ifndef WORDVIEW_MENUS_MAIN_MENU_H_
#define WORDVIEW_MENUS_MAIN_MENU_H_

#include "shell/navigation.h"

namespace wordview {

struct Program;

NavigationState MainMenu(Program& program);
NavigationState SpecialKeyExit(Program& program);
// Main menu item 5: the farewell text on a cleared screen and the closing wait.
void Quit(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_MENUS_MAIN_MENU_H_
