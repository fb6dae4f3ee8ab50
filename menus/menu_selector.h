// Shows any menu of the program from MenuState and answers it with one digit key.
#ifndef WORDVIEW_MENUS_MENU_SELECTOR_H_
#define WORDVIEW_MENUS_MENU_SELECTOR_H_

namespace wordview {

struct Program;

// The left column of a panel of the given width: (79 - width) / 2, halves away from zero.
int MenuLeftFor(int menuWidth);

// The message numbers of one menu's block.
struct MenuMessages {
  int itemCount;      // number of items n
  int base;           // menuMessageBase; also the message of item 1
  int title;          // the title message
  int invalidChoice;  // the message shown for a key that is not an item's digit
};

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
