// Shows any menu of the program from MenuState and answers it with one digit key.
#ifndef WORDVIEW_MENUS_MENU_SELECTOR_H_
#define WORDVIEW_MENUS_MENU_SELECTOR_H_

namespace wordview {

struct Program;

// The left column of a panel of the given width: (79 - width) / 2, halves away from zero.
int MenuLeftFor(int menuWidth);

void MenuSelector(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_MENUS_MENU_SELECTOR_H_
