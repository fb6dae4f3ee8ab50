#include "menus/collection_menus.h"

#include <string>

#include "library/printing.h"
#include "library/viewer.h"
#include "library/word_list.h"
#include "menus/menu_selector.h"
#include "screen/cursor_colours.h"
#include "screen/keyboard_reader.h"
#include "screen/message_lines.h"
#include "shell/colour_scheme.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

constexpr int kMainMenuItem = 4;

// Where an action of a collection menu leads once it has returned.
NavigationState AfterAction(const Program& program, NavigationState menu) {
  return program.keys.specialKey != kSpecialNone ? NavigationState::kSpecialKeyExit : menu;
}

// Items 2 and 3 show their entry under heading 1 and 2: the indent in blanks, then the text,
// on row 1 in the emphasis colour.
void ShowHeading(Program& program, int heading) {
  const SectionHeading& row = program.messages.headings[heading];
  if (row.indent < 0) throw ProgramError(kErrorIllegalFunctionCall, Step::kCollectionRHeading);
  const ColourScheme& colours = program.colours;
  program.words.outputLine = 1;
  program.video.writeAttribute = Attribute(colours.emphasisColour, colours.backgroundColour);
  program.video.writeBuffer = std::string(static_cast<std::size_t>(row.indent), ' ') + row.text;
  // The whole-screen blanking left the cursor at row 1, column 1, where the heading begins.
  WriteAndAdvance(program);
}

// Shows the collection R entry of the item chosen on a cleared screen, with its heading for
// items 2 and 3. A special key seen while its lines are written ends the display at once.
void ShowCollectionREntry(Program& program, int item) {
  WordList& words = program.words;
  program.field.fieldText = std::string(1, static_cast<char>('0' + item));
  FindEntry(program);
  if (words.entryNotFound == 1) words.currentEntry = 1;

  words.printingActive = 0;
  ClearToBackground(program);
  // A note is read from its top, its heading first.
  program.platform.screen.MarkReadingStart(1);
  NormalColours(program);
  words.outputLine = 0;
  program.shell.textColumn = 1;
  if (item == 2 || item == 3) ShowHeading(program, item - 1);

  // The fallback entry 1 exists only when the word file holds an entry; an empty word file
  // shows no lines, never what an earlier load left in the list.
  if (words.currentEntry <= words.entryCount) ShowEntryText(program);
}

}  // namespace

NavigationState CollectionDMenu(Program& program) {
  program.shell.infoRow = 24;
  CollectionDScheme(program);
  program.shell.textColumn = 3;
  program.shell.requestCode = kCollectionDCode;
  PrepareMenu(program, kCollectionDBlock);
  MenuSelector(program);
  if (program.keys.specialKey != kSpecialNone) return NavigationState::kSpecialKeyExit;
  const int choice = program.menu.menuChoice;
  if (choice == kMainMenuItem) return NavigationState::kMainMenu;

  SelectCollection(program, kCollectionDLayout);
  LoadWordList(program);
  switch (choice) {
    case 1:
      ViewRange(program);
      break;
    case 2:
      ViewAll(program);
      break;
    default:
      PrintList(program);
      break;
  }
  return AfterAction(program, NavigationState::kCollectionDMenu);
}

NavigationState CollectionRMenu(Program& program) {
  program.shell.infoRow = 25;
  CollectionRScheme(program);
  program.shell.requestCode = kCollectionRCode;
  PrepareMenu(program, kCollectionRBlock);
  MenuSelector(program);
  if (program.keys.specialKey != kSpecialNone) return NavigationState::kSpecialKeyExit;
  const int choice = program.menu.menuChoice;
  if (choice == kMainMenuItem) return NavigationState::kMainMenu;

  SelectCollection(program, kCollectionRLayout);
  LoadWordList(program);
  ShowCollectionREntry(program, choice);
  if (program.keys.specialKey != kSpecialNone) return NavigationState::kSpecialKeyExit;

  program.lines.promptRow = kClosingPromptRow;
  program.lines.promptColumn = kClosingPromptColumn;
  program.lines.promptText = Message(program, program.menu.menuMessageBase + kClosingPromptOffset);
  ShowPrompt(program);
  ReadKey(program);
  return AfterAction(program, NavigationState::kCollectionRMenu);
}

}  // namespace wordview
