/*
 * Each display blanks its row in the normal colours, moves the console, fills writeBuffer and lets
 * WriteAndAdvance put the text on the screen. ShowMessage and ShowHintLine also raise a pending
 * flag, which marks the row for blanking at the next full key read. They differ in where the
 * console ends: at the saved position after a message, behind the text after a prompt, and after a
 * hint as cursorWasShown decides.
 */
#include "screen/message_lines.h"

#include "screen/boxes.h"
#include "screen/console.h"
#include "screen/cursor_colours.h"
#include "screen/fast_write.h"
#include "screen/waits.h"
#include "shell/program.h"

namespace wordview {

std::string MessageLineText(std::string_view prefix, std::string_view message) {
  return std::string(prefix) + std::string(message) + " ";
}

std::string PromptLineText(std::string_view prompt) {
  return " " + std::string(prompt) + " ";
}

std::string HintLineText(std::string_view marker, std::string_view hint) {
  return std::string(marker) + std::string(hint) + " ";
}

void ShowMessage(Program& program) {
  LineState& lines = program.lines;
  // Must precede BlankRow, which fills the row in the current colours.
  NormalColours(program);
  BlankRow(program, lines.messageRow, Step::kShowMessage);
  // The pause lets a message that replaces another one be seen to change.
  ShortWait(program);
  lines.messagePending = true;
  Locate(program, lines.messageRow, lines.messageColumn + kLineTextOffset, Step::kShowMessageText);
  program.video.writeBuffer = MessageLineText(program.settings.messagePrefix, lines.messageText);
  WriteAndAdvance(program);
  // Back to where the last full read began, so that the editor echoes on where it was.
  Locate(program, program.shell.savedCursorRow, program.shell.savedCursorColumn,
         Step::kShowMessageRestore);
}

void ShowPrompt(Program& program) {
  LineState& lines = program.lines;
  NormalColours(program);
  BlankRow(program, lines.promptRow, Step::kShowPrompt);
  // Set after the row is blanked, so the highlight covers the prompt and its two blanks, not the
  // whole row.
  HighlightColours(program);
  Locate(program, lines.promptRow, lines.promptColumn + kLineTextOffset, Step::kShowPromptText);
  program.video.writeBuffer = PromptLineText(lines.promptText);
  WriteAndAdvance(program);
}

void ShowHintLine(Program& program) {
  ShellState& shell = program.shell;
  // Tested before the cursor goes off, so without a hint nothing changes.
  if (shell.hintText == kNoHint) return;
  if (program.video.cursorShown == 1) CursorOff(program);
  NormalColours(program);
  BlankRow(program, shell.hintRow, Step::kShowHintLine);
  program.lines.hintPending = true;
  Locate(program, shell.hintRow, shell.hintColumn, Step::kShowHintMarker);
  // The marker is written twice: with hintColumn 1, here in column 1 and again in column 3 ahead
  // of the hint.
  FastWrite(program, program.video.writeAttribute, shell.hintMarker);
  Locate(program, shell.hintRow, shell.hintColumn + kLineTextOffset, Step::kShowHintText);
  program.video.writeBuffer = HintLineText(shell.hintMarker, shell.hintText);
  WriteAndAdvance(program);
  if (program.keys.cursorWasShown == 1) {
    Locate(program, shell.savedCursorRow, shell.savedCursorColumn, Step::kShowHintRestore);
    CursorOn(program);
  }
}

}  // namespace wordview
