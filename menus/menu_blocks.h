// The message blocks of the three menus: where each menu's items, title and invalid-choice
// message stand in RODARIZA.DAT. The menus show them and the package checker measures them,
// both from here.
#ifndef WORDVIEW_MENUS_MENU_BLOCKS_H_
#define WORDVIEW_MENUS_MENU_BLOCKS_H_

namespace wordview {

// The message numbers of one menu's block.
struct MenuMessages {
  int itemCount;      // number of items n
  int base;           // menuMessageBase; also the message of item 1
  int title;          // the title message
  int invalidChoice;  // the message shown for a key that is not an item's digit
};

inline constexpr MenuMessages kCollectionDBlock{
    .itemCount = 4, .base = 17, .title = 22, .invalidChoice = 21};
inline constexpr MenuMessages kMainMenuBlock{
    .itemCount = 5, .base = 31, .title = 36, .invalidChoice = 37};
inline constexpr MenuMessages kCollectionRBlock{
    .itemCount = 4, .base = 38, .title = 43, .invalidChoice = 42};

// The closing prompt under a shown collection R entry stands at the block's base + 6, and is
// shown on row kClosingPromptRow from column field kClosingPromptColumn.
inline constexpr int kClosingPromptOffset = 6;
inline constexpr int kClosingPromptRow = 25;
inline constexpr int kClosingPromptColumn = 1;

}  // namespace wordview

#endif  // WORDVIEW_MENUS_MENU_BLOCKS_H_
