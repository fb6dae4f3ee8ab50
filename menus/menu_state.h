// The inputs and the result of the menu selector, filled by every menu before it calls it.
#ifndef WORDVIEW_MENUS_MENU_STATE_H_
#define WORDVIEW_MENUS_MENU_STATE_H_

#include <array>
#include <cstdint>
#include <string>

namespace wordview {

struct MenuState {
  std::array<std::string, 11> menuTexts;  // 0: the title; 1..menuItemCount: the items
  int16_t menuItemCount = 0;
  int16_t menuTop = 0;
  int16_t menuLeft = 0;
  int16_t menuWidth = 0;        // length of the title + 8
  int16_t menuMessageBase = 0;  // first message of the current menu's block: 17, 31 or 38
  int16_t menuChoice = 0;       // 1..n the item chosen; 0 a special key ended the menu
};

}  // namespace wordview

#endif  // WORDVIEW_MENUS_MENU_STATE_H_
