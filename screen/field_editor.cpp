#include "screen/field_editor.h"

#include <string>

#include "screen/console.h"
#include "screen/keyboard_reader.h"
#include "screen/message_lines.h"
#include "screen/waits.h"
#include "shell/message_numbers.h"
#include "shell/message_table.h"
#include "shell/program.h"

namespace wordview {

namespace {

enum class Next { kNewEntry, kNextKey, kReturn };

// Erases the last echoed character: its cell blanked, the console back on it.
void EraseLastEcho(Program& program) {
  int row = program.shell.savedCursorRow;
  int column = program.shell.savedCursorColumn - 1;
  // Behind a long prompt the echo runs on past column 80 into the next row; the erased
  // character is then the last one of the row above.
  if (column < 1 && row > 1) {
    --row;
    column = kScreenColumns;
  }
  Locate(program, row, column, Step::kFieldEditor);
  program.platform.screen.ConsoleWrite(" ");
  Locate(program, row, column, Step::kFieldEditorBackspace);
  program.field.fieldText.pop_back();
}

// Handles the key just read.
Next TakeKey(Program& program) {
  const KeyboardState& keys = program.keys;
  const ShellText& text = program.text;
  FieldState& field = program.field;

  if (keys.keyText == text.carriageReturn || keys.specialKey != kSpecialNone) {
    field.fieldEmptyEscapes = 0;
    field.fieldText.erase(0, field.fieldText.find_first_not_of(' '));
    return Next::kReturn;
  }
  if (keys.keyText == text.escapeChar) {
    if (field.fieldText == text.emptyText && field.fieldEmptyEscapes == 1) return Next::kReturn;
    ShowPrompt(program);  // the redrawn row no longer shows the echo
    return Next::kNewEntry;
  }
  if (keys.keyText == text.backspaceChar) {
    if (!field.fieldText.empty()) EraseLastEcho(program);
    return Next::kNextKey;
  }
  // Extended keys (code 0), the other control keys and code 255 are ignored.
  if (keys.keyCode < 32 || keys.keyCode > 254) return Next::kNextKey;

  int code = keys.keyCode;
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  field.fieldText += static_cast<char>(code);
  if (static_cast<int>(field.fieldText.size()) > kFieldLimit) {
    // The whole answer is dropped, not only the last character.
    program.lines.messageText = Message(program, kMessageTooLong);
    ShowMessage(program);
    LongWait(program);
    ShowPrompt(program);
    return Next::kNewEntry;
  }
  // The echo shows the key as typed, a small letter in lower case.
  program.platform.screen.ConsoleWrite(keys.keyText);
  return Next::kNextKey;
}

}  // namespace

void FieldEditor(Program& program) {
  Next next = Next::kNewEntry;
  while (next != Next::kReturn) {
    if (next == Next::kNewEntry) {
      program.keys.discardTypeAhead = true;
      program.field.fieldText.clear();
    }
    ReadNextKey(program);
    next = TakeKey(program);
  }
}

}  // namespace wordview
