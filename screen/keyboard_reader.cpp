#include "screen/keyboard_reader.h"

#include <cstdint>

#include "screen/boxes.h"
#include "screen/console.h"
#include "screen/cursor_colours.h"
#include "screen/fast_write.h"
#include "shell/program.h"

namespace wordview {

namespace {

constexpr int kCtrlA = 1;
constexpr int kCtrlB = 2;
constexpr int kCtrlD = 4;
constexpr int kCtrlE = 5;
constexpr int kCtrlN = 14;
constexpr int kCtrlR = 18;

// keyWaitMode value that PollKey sets: any value other than kKeyWaitUntilKey looks once.
constexpr int16_t kKeyLookOnce = 2;

// Looks for keys until one that ends the read, or (when a look does not wait) until a look
// finds none. Sets keyText, keyCode and, for a control key, specialKey.
void Decode(Program& program) {
  KeyboardState& keys = program.keys;
  KeyboardInput& keyboard = program.platform.keyboard;
  for (;;) {
    keys.keyCode = 0;
    if (keys.discardTypeAhead) FlushKeys(program);
    if (program.shell.keyWaitMode == kKeyWaitUntilKey) {
      keys.keyText = keyboard.WaitForKey();
    } else {
      keys.keyText = keyboard.LookForKey();
    }
    if (keys.keyText.empty()) break;

    keys.keyCode = static_cast<uint8_t>(keys.keyText[0]);
    if (keys.keyCode == kCtrlN || keys.keyCode == kCtrlB) {
      keys.specialKey = kSpecialRedraw;
    } else if (keys.keyCode == kCtrlR) {
      keys.specialKey = kSpecialLeave;
    } else if (keys.keyCode == kCtrlE) {
      keys.specialKey = kSpecialMainMenu;
    } else if (keys.keyCode == kCtrlD) {
      keys.specialKey = kSpecialDone;
    } else if (keys.keyCode == kCtrlA) {
      // Swallowed: the information line, then another look.
      ShowInfoLine(program);
      continue;
    }
    break;
  }
  program.shell.keyWaitMode = kKeyWaitUntilKey;
}

// A read that tidies up afterwards: the cursor hidden, the message and hint lines blanked
// when they are due, and the console back where the read began.
void FullRead(Program& program) {
  ShellState& shell = program.shell;
  const ScreenPosition start = program.platform.screen.ConsolePosition();
  shell.savedCursorRow = static_cast<int16_t>(start.row);
  shell.savedCursorColumn = static_cast<int16_t>(start.column);
  program.keys.cursorWasShown = program.video.cursorShown != 0 ? 1 : 0;

  Decode(program);

  if (program.video.cursorShown == 1) CursorOff(program);
  LineState& lines = program.lines;
  if (lines.messagePending) {
    lines.messagePending = false;
    BlankRow(program, lines.messageRow, Step::kFullReadMessageRow);
  }
  if (lines.hintPending) {
    lines.hintPending = false;
    BlankRow(program, shell.hintRow, Step::kFullReadHintRow);
  }
  Locate(program, shell.savedCursorRow, shell.savedCursorColumn, Step::kFullRead);
  program.keys.discardTypeAhead = false;
}

}  // namespace

void ReadKey(Program& program) {
  program.keys.discardTypeAhead = true;
  FullRead(program);
}

void ReadNextKey(Program& program) {
  CursorOn(program);
  FullRead(program);
}

void PollKey(Program& program) {
  program.shell.keyWaitMode = kKeyLookOnce;
  program.keys.discardTypeAhead = false;
  Decode(program);
}

void FlushKeys(Program& program) {
  program.platform.keyboard.DropTypeAhead();
}

void ShowInfoLine(Program& program) {
  ShellState& shell = program.shell;
  // A message on row 25 stays once the information line has been shown, whichever row that
  // line is on: the read that follows does not blank it.
  if (program.lines.messageRow == 25) program.lines.messagePending = false;
  if (program.video.cursorShown == 1) CursorOff(program);
  Locate(program, shell.infoRow, kInfoLineColumn, Step::kShowInfoLine);
  FastWrite(program, program.colours.infoColour, program.settings.infoText);
  if (program.keys.cursorWasShown == 1) {
    Locate(program, shell.savedCursorRow, shell.savedCursorColumn, Step::kShowInfoLineRestore);
    CursorOn(program);
  }
}

}  // namespace wordview
