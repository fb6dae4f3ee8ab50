/*
 * Turns main menu choices and special keys into the next navigation state, and shows the farewell
 * screen. shell.requestCode holds the code of the menu entered last until LeaveWith overwrites it
 * with the result code for the hand-off.
 */
#include "menus/main_menu.h"

#include "menus/menu_selector.h"
#include "screen/waits.h"
#include "shell/colour_scheme.h"
#include "shell/message_numbers.h"
#include "shell/program.h"

namespace wordview {

namespace {

NavigationState LeaveWith(Program& program, int16_t resultCode) {
  program.shell.requestCode = resultCode;
  return NavigationState::kHandOff;
}

}  // namespace

NavigationState MainMenu(Program& program) {
  MainMenuScheme(program);
  // Set before the selector runs, so that a redraw key pressed here matches neither collection
  // code in SpecialKeyExit and leads back to this menu.
  program.shell.requestCode = kMainMenuCode;
  PrepareMenu(program, kMainMenuBlock);
  MenuSelector(program);
  if (program.keys.specialKey != kSpecialNone) return NavigationState::kSpecialKeyExit;
  switch (program.menu.menuChoice) {
    case 1:
      return LeaveWith(program, kResultLeave);
    case 2:
      return NavigationState::kCollectionDMenu;
    case 3:
      return NavigationState::kCollectionRMenu;
    case 4:
      return LeaveWith(program, kResultReturn);
    // Item 5 quits without a hand-off, so requestCode keeps the menu's code.
    default:
      return NavigationState::kQuit;
  }
}

NavigationState SpecialKeyExit(Program& program) {
  const int16_t key = program.keys.specialKey;
  // Cleared before routing, so that the menu entered next waits for a new key; the switch works on
  // the copy.
  program.keys.specialKey = kSpecialNone;
  switch (key) {
    case kSpecialRedraw:
      // requestCode names the menu entered last, which is shown again from its beginning.
      if (program.shell.requestCode == kCollectionDCode) return NavigationState::kCollectionDMenu;
      if (program.shell.requestCode == kCollectionRCode) return NavigationState::kCollectionRMenu;
      return NavigationState::kMainMenu;
    case kSpecialLeave:
      return LeaveWith(program, kResultReturn);
    case kSpecialDone:
      return LeaveWith(program, kResultDone);
    default:
      return NavigationState::kMainMenu;
  }
}

void Quit(Program& program) {
  TextScreen& screen = program.platform.screen;
  // The colours come before the clearing so that the blanked cells take them too.
  screen.SetConsoleColours(program.colours.textColour, program.colours.backgroundColour);
  screen.ClearScreen();
  screen.ConsoleWrite(Message(program, kMessageFarewell) + program.text.carriageReturn +
                      program.text.lineFeed);
  AbortableWait(program);
}

}  // namespace wordview
