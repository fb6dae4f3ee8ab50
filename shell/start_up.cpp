#include "shell/start_up.h"

#include <cstdint>

#include "platform/handoff_block.h"
#include "shell/colour_scheme.h"
#include "shell/message_numbers.h"
#include "shell/message_table.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "shell/settings.h"

namespace wordview {
namespace {

// Row 1, column 1, cursor hidden: how the screen stands at start and when the sibling takes
// over.
void ParkCursor(Program& program) {
  program.platform.screen.SetConsolePosition({1, 1});
  program.platform.screen.HideCursor();
  program.video.cursorShown = 0;
}

// The counts, hint-line fields, textColumn and keyWaitMode as a run begins with them.
void ResetShellCounts(ShellState& shell) {
  const ShellState initial;
  shell.shortWaitCount = initial.shortWaitCount;
  shell.longWaitCount = initial.longWaitCount;
  shell.keyWaitRepeat = initial.keyWaitRepeat;
  shell.keyWaitCount = initial.keyWaitCount;
  shell.maxTextRefs = initial.maxTextRefs;
  shell.linesPerTextRecord = initial.linesPerTextRecord;
  shell.textRecordLength = initial.textRecordLength;
  shell.hintRow = initial.hintRow;
  shell.hintColumn = initial.hintColumn;
  shell.savedCursorRow = initial.savedCursorRow;
  shell.savedCursorColumn = initial.savedCursorColumn;
  shell.hintText = initial.hintText;
  shell.textColumn = initial.textColumn;
  shell.keyWaitMode = initial.keyWaitMode;
}

// Takes the request, display kind and delay factor that the previous program left, and
// clears the request at once so that a later end other than the hand-off leaves 0 there.
void ReadHandOffRequest(Program& program) {
  HandOffStore& handOff = program.platform.handOff;
  try {
    program.shell.requestCode = handOff.ReadByte(kHandOffRequestByte);
    handOff.WriteByte(kHandOffRequestByte, 0);
    program.shell.displayKind = handOff.ReadByte(kHandOffDisplayKindByte);
    program.shell.delayFactor = handOff.ReadByte(kHandOffDelayFactorByte);
  } catch (const PlatformError& error) {
    throw ProgramError(error.code(), Step::kHandOffStartRead, {}, error.what());
  }
}

}  // namespace

NavigationState StartUp(Program& program) {
  ParkCursor(program);
  // From here on every unforeseen error reaches the fatal-error report: Run catches it.
  MessageTableLoader(program);
  program.shell.infoRow = 25;
  program.text = ShellText{};
  ResetShellCounts(program.shell);
  SettingsLoader(program);
  program.shell.hintMarker = " ";
  program.shell.rangeHint = Message(program, kMessageRangeHint);
  ReadHandOffRequest(program);
  ColourDefaults(program);
  return program.shell.requestCode == kRequestCollectionR ? NavigationState::kCollectionRMenu
                                                          : NavigationState::kCollectionDMenu;
}

void HandOffAndRun(Program& program) {
  HandOffStore& handOff = program.platform.handOff;
  try {
    handOff.WriteByte(kHandOffRequestByte, static_cast<std::uint8_t>(program.shell.requestCode));
    handOff.WriteByte(kHandOffBackgroundByte,
                      static_cast<std::uint8_t>(program.colours.backgroundColour));
  } catch (const PlatformError& error) {
    throw ProgramError(error.code(), Step::kHandOffResultWrite, {}, error.what());
  }
  ParkCursor(program);
  if (!program.platform.launcher.LocateSibling()) {
    throw ProgramError(kErrorFileNotFound, Step::kSiblingRun);
  }
}

}  // namespace wordview
