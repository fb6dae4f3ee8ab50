// Shows any menu of the program from MenuState and answers it with one digit key.
#ifndef WORDVIEW_MENUS_MENU_SELECTOR_H_
#define WORDVIEW_MENUS_MENU_SELECTOR_H_

#include "menus/menu_blocks.h"

namespace wordview {

struct Program;

// The panel of a menu is as wide as its title and 8 more; the title, the items and their frame
// lines start kMenuItemOffset columns right of the panel's left column, the prompt and the
// invalid-choice message kMenuPromptOffset right of it, and the key is read kMenuInputOffset
// columns right of it and past the prompt's text.
inline constexpr int kMenuWidthBeyondTitle = 8;
inline constexpr int kMenuItemOffset = 6;
inline constexpr int kMenuPromptOffset = 5;
inline constexpr int kMenuInputOffset = 10;

// The left column of a panel of the given width: (79 - width) / 2, halves away from zero.
int MenuLeftFor(int menuWidth);

// Fills every MenuState input (items, title, geometry with menuTop 2) and messageText from the
// menu's message block. The caller has applied its scheme and set requestCode before.
void PrepareMenu(Program& program, const MenuMessages& block);

// Clears the screen, draws the panel and the prompt, and waits for the digit of an item or a
// special key. Afterwards menuChoice holds the item (1..n, specialKey 0), or 0 with specialKey
// set. An accepted item is echoed, marked, and followed by a LongWait; the rows from the
// prompt down are then blank. Any other key shows messageText on row 25 and the wait goes on.
void MenuSelector(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_MENUS_MENU_SELECTOR_H_
