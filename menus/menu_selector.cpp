/*
 * Draws a numbered menu and turns one keystroke into a choice, with everything passing through the
 * shared Program record. PrepareMenu has to run first, because it loads the texts and derives the
 * geometry that both the drawing and the key loop read. MenuSelector then draws, loops until a key
 * is an item or a special key, and leaves the answer in menuChoice and specialKey.
 */
#include "menus/menu_selector.h"

#include <string>

#include "screen/boxes.h"
#include "screen/console.h"
#include "screen/cursor_colours.h"
#include "screen/fast_write.h"
#include "screen/keyboard_reader.h"
#include "screen/message_lines.h"
#include "screen/waits.h"
#include "shell/message_numbers.h"
#include "shell/program.h"

namespace wordview {

namespace {

// The last character of the decimal form of k: the digit itself for items 1 to 9.
char ItemDigit(int k) {
  return std::to_string(k).back();
}

// The value of the key as a menu choice: a digit key gives its digit, every other key 0.
int16_t ChoiceFromKey(const std::string& keyText) {
  // A text of any other length, the empty one included, falls through to 0, which the range check
  // in MenuSelector rejects just like a typed "0".
  if (keyText.size() == 1 && keyText[0] >= '0' && keyText[0] <= '9') {
    return static_cast<int16_t>(keyText[0] - '0');
  }
  return 0;
}

void DrawMenu(Program& program) {
  const MenuState& menu = program.menu;
  const ColourScheme& colours = program.colours;
  const int top = menu.menuTop;
  const int left = menu.menuLeft;
  const int count = menu.menuItemCount;
  const int itemColumn = left + kMenuItemOffset;

  NormalColours(program);
  program.box.clearFromRow = 1;
  program.box.clearToRow = kScreenRows;
  ClearRows(program);
  program.lines.messageRow = kScreenRows;

  program.video.writeAttribute = Attribute(colours.panelFrameColour, colours.panelColour);
  program.box.boxTop = static_cast<int16_t>(top);
  program.box.boxLeft = static_cast<int16_t>(left);
  program.box.boxWidth = menu.menuWidth;
  // Three rows per item plus five for the frame, the title and its spacing: 4 items give 17 rows,
  // so a panel at row 2 ends at row 18.
  program.box.boxHeight = static_cast<int16_t>(3 * count + 5);
  DrawBox(program);

  program.video.writeAttribute = Attribute(colours.titleColour, colours.panelColour);
  Locate(program, top + 2, itemColumn, Step::kMenuSelectorDraw);
  FastWrite(program, program.video.writeAttribute, menu.menuTexts[0]);

  program.video.writeAttribute = Attribute(colours.textColour, colours.panelColour);
  for (int k = 1; k <= count; ++k) {
    const std::string middle = Message(program, kMessageBeforeDigit) + ItemDigit(k) +
                               Message(program, kMessageAfterDigit) + menu.menuTexts[k];
    // With top 2, item 1 takes rows 6 to 8 and item 4 rows 15 to 17, directly above the bottom
    // edge.
    Locate(program, top + 1 + 3 * k, itemColumn, Step::kMenuSelectorItem);
    FastWrite(program, program.video.writeAttribute, Message(program, kMessageItemTopLine));
    Locate(program, top + 2 + 3 * k, itemColumn, Step::kMenuSelectorItem);
    FastWrite(program, program.video.writeAttribute, middle);
    Locate(program, top + 3 + 3 * k, itemColumn, Step::kMenuSelectorItem);
    FastWrite(program, program.video.writeAttribute, Message(program, kMessageItemBottomLine));
  }

  NormalColours(program);
  program.lines.promptRow = static_cast<int16_t>(top + 3 * count + 6);
  program.lines.promptColumn = static_cast<int16_t>(left + kMenuPromptOffset);
  program.lines.promptText = Message(program, kMessageMenuPrompt);
  ShowPrompt(program);
}

}  // namespace

int MenuLeftFor(int menuWidth) {
  const int twice = 79 - menuWidth;  // twice the left column
  // Integer division truncates toward zero, so negative values are negated, rounded and negated
  // back: width 27 gives 53 / 2 = 26, width 80 gives -(2 / 2) = -1.
  return twice >= 0 ? (twice + 1) / 2 : -((1 - twice) / 2);
}

void PrepareMenu(Program& program, const MenuMessages& block) {
  MenuState& menu = program.menu;
  menu.menuItemCount = static_cast<int16_t>(block.itemCount);
  menu.menuMessageBase = static_cast<int16_t>(block.base);
  // Items are consecutive messages: base 17 with 4 items reads 17 to 20. menuTexts has 11 slots,
  // one for the title, so a block may hold at most 10 items.
  for (int k = 1; k <= block.itemCount; ++k) {
    menu.menuTexts[k] = Message(program, block.base + k - 1);
  }
  program.lines.messageText = Message(program, block.invalidChoice);
  menu.menuTexts[0] = Message(program, block.title);
  menu.menuTop = 2;
  // Needs the title loaded above; 19 characters give width 27 and left column 26.
  menu.menuWidth = static_cast<int16_t>(menu.menuTexts[0].size() + kMenuWidthBeyondTitle);
  menu.menuLeft = static_cast<int16_t>(MenuLeftFor(menu.menuWidth));
}

void MenuSelector(Program& program) {
  MenuState& menu = program.menu;
  DrawMenu(program);

  // Must match the row DrawMenu gave the prompt.
  const int promptRow = menu.menuTop + 3 * menu.menuItemCount + 6;
  const int inputColumn = menu.menuLeft + kMenuInputOffset +
                          static_cast<int>(Message(program, kMessageMenuPrompt).size());
  for (;;) {
    // Repeated on each turn, since ShowMessage writes elsewhere on the screen.
    Locate(program, promptRow, inputColumn, Step::kMenuSelectorWait);
    CursorOn(program);
    ReadKey(program);
    CursorOff(program);
    if (program.keys.specialKey != kSpecialNone) {
      // An earlier rejected digit may still be stored here.
      menu.menuChoice = 0;
      return;
    }
    menu.menuChoice = ChoiceFromKey(program.keys.keyText);
    if (menu.menuChoice >= 1 && menu.menuChoice <= menu.menuItemCount) break;
    program.lines.messageColumn = static_cast<int16_t>(menu.menuLeft + kMenuPromptOffset);
    ShowMessage(program);
  }

  Locate(program, promptRow, inputColumn, Step::kMenuSelectorEcho);
  // Comes before the mark, which changes writeAttribute.
  FastWrite(program, program.video.writeAttribute, program.keys.keyText);

  const ColourScheme& colours = program.colours;
  program.video.writeAttribute = Attribute(colours.highlightColour, colours.panelFrameColour);
  program.video.writeBuffer = std::string(" ") + ItemDigit(menu.menuChoice) + " ";
  Locate(program, menu.menuTop + 2 + 3 * menu.menuChoice, menu.menuLeft + 7,
         Step::kMenuSelectorMark);
  WriteAndAdvance(program);
  LongWait(program);

  // Wipes prompt, echo and any message after the pause; the marked panel stays.
  program.box.clearFromRow = static_cast<int16_t>(promptRow);
  program.box.clearToRow = kScreenRows;
  ClearRows(program);
}

}  // namespace wordview
