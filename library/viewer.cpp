#include "library/viewer.h"

#include <string>
#include <string_view>

#include "library/word_list.h"
#include "screen/boxes.h"
#include "screen/console.h"
#include "screen/cursor_colours.h"
#include "screen/fast_write.h"
#include "screen/field_editor.h"
#include "screen/keyboard_reader.h"
#include "screen/message_lines.h"
#include "screen/waits.h"
#include "shell/message_numbers.h"
#include "shell/message_table.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

// The last row a page plans its entries into.
constexpr int kScreenBreakLimit = 23;

// How the listing ended.
enum class ListingEnd {
  kDone,     // the closing prompt was answered, or a special key stopped it
  kNoMatch,  // no entry lay in the range: the range prompts come next
};

// Writes a text centred on a row in writeAttribute: from column (80 - L) / 2, a half taken
// up to the next whole column. A text of 80 characters or more has no such column.
void WriteCentred(Program& program, int row, const std::string& text, Step step) {
  int spare = kScreenColumns - static_cast<int>(text.size());
  if (spare <= 0) throw ProgramError(kErrorIllegalFunctionCall, step);
  Locate(program, row, (spare + 1) / 2, step);
  FastWrite(program, program.video.writeAttribute, text);
}

// Words are compared byte by byte by character code; a word that is the beginning of
// another sorts before it.
bool SortsBefore(std::string_view a, std::string_view b) {
  return a.compare(b) < 0;
}

bool InRange(const ViewerState& viewer, const std::string& word) {
  return !SortsBefore(word, viewer.rangeFrom) && !SortsBefore(viewer.rangeTo, word);
}

// Message 2 on row 25 and a key. False when the key was a special key.
bool PageFullNotice(Program& program, Step step) {
  WriteCentred(program, kNoticeRow, Message(program, kMessagePageFull), step);
  ReadKey(program);
  return program.keys.specialKey == kSpecialNone;
}

// The lines of the current entry. An entry whose lines would run below row 25 (more lines
// than the rows left) is written down to the last planned row and continued on a new page
// after the page-full notice, so that no line of it is lost or written off the screen.
void ShowEntryOnPage(Program& program) {
  WordList& words = program.words;
  int lastRow = words.outputLine + EntryLinesToShow(program, words.currentEntry);
  if (lastRow <= kScreenRows) {
    ShowEntryText(program);
    return;
  }
  ShowEntryTextPaged(program, kScreenBreakLimit, [](Program& p) {
    if (!PageFullNotice(p, Step::kEntryPageBreak)) return false;
    ShowScreenTitle(p);
    return true;
  });
}

// No entry in the range: the message, a pause, and the hint under the cleared prompts.
void NoMatch(Program& program) {
  ShowMessage(program);
  LongWait(program);
  LongWait(program);
  program.box.clearFromRow = kFirstWordPromptRow;
  program.box.clearToRow = kLastWordPromptRow;
  ClearRows(program);
  program.shell.hintText = program.shell.rangeHint;
  ShowHintLine(program);
  program.shell.hintText = kNoHint;
}

// Pages through every entry in the range, in file order.
ListingEnd RunListing(Program& program) {
  WordList& words = program.words;
  ViewerState& viewer = program.viewer;
  words.outputLine = 0;
  viewer.pageStarted = 0;

  for (int entry = 1; entry <= words.entryCount; ++entry) {
    if (!InRange(viewer, words.entryWord[entry])) continue;
    words.currentEntry = static_cast<int16_t>(entry);
    // The test holds for every entry, the first match included: an entry of 23 lines or
    // more at the top of the range shows the notice over the screen the listing came from
    // before its first page.
    if (words.entryLineCount[entry] + words.outputLine + 1 > kScreenBreakLimit) {
      if (!PageFullNotice(program, Step::kViewerNotice)) return ListingEnd::kDone;
      ShowScreenTitle(program);
    }
    if (viewer.pageStarted == 0) {
      ShowScreenTitle(program);
      viewer.pageStarted = 1;
    }
    ShowWordLine(program);
    ShowEntryOnPage(program);
    if (program.keys.specialKey != kSpecialNone) return ListingEnd::kDone;
  }

  if (viewer.pageStarted == 0) {
    NoMatch(program);
    return ListingEnd::kNoMatch;
  }

  if (program.shell.displayKind == 0) HighlightColours(program);
  WriteCentred(program, kNoticeRow, Message(program, kMessageEndOfList), Step::kViewerEndNotice);
  ReadKey(program);
  NormalColours(program);
  return ListingEnd::kDone;
}

// The two range prompts and the listing of what lies between the answers, again and again
// until the listing ends with something shown or a special key.
void AskRangeAndList(Program& program) {
  ViewerState& viewer = program.viewer;
  LineState& lines = program.lines;
  FieldState& field = program.field;

  for (;;) {
    // The first word.
    lines.messageRow = kRangeMessageRow;
    lines.messageColumn = kRangeLinesColumn;
    lines.promptRow = kFirstWordPromptRow;
    lines.promptColumn = kRangeLinesColumn;
    lines.promptText = Message(program, kMessageFirstWordPrompt);
    ShowPrompt(program);
    field.fieldEmptyEscapes = 0;
    FieldEditor(program);
    if (program.keys.specialKey != kSpecialNone) return;
    viewer.rangeFrom = field.fieldText.empty() ? "A" : field.fieldText;

    const std::string& label = Message(program, kMessageRangeLabel);
    Locate(program, kRangeLineRow, kRangeLabelColumn, Step::kViewRange);
    FastWrite(program, program.video.writeAttribute, label);
    Locate(program, kRangeLineRow, RangeWordColumn(static_cast<int>(label.size())),
           Step::kRangeFirstWord);
    FastWrite(program, program.video.writeAttribute, viewer.rangeFrom);

    // The last word, until it does not sort before the first; Escape on an empty answer
    // asks for the first word again.
    lines.promptRow = kLastWordPromptRow;
    lines.promptText = Message(program, kMessageLastWordPrompt);
    bool askFirstAgain = false;
    for (;;) {
      ShowPrompt(program);
      field.fieldEmptyEscapes = 1;
      FieldEditor(program);
      if (program.keys.specialKey != kSpecialNone) return;
      if (field.fieldEmptyEscapes == 1) {
        field.fieldEmptyEscapes = 0;
        program.box.clearFromRow = 21;
        program.box.clearToRow = 25;
        ClearRows(program);
        askFirstAgain = true;
        break;
      }
      viewer.rangeTo = field.fieldText.empty() ? kRangeEndWord : field.fieldText;
      if (!SortsBefore(viewer.rangeTo, viewer.rangeFrom)) break;
      lines.messageText = Message(program, kMessageWrongOrder);
      ShowMessage(program);
    }
    if (askFirstAgain) continue;

    lines.messageText = Message(program, kMessageNoMatch);
    if (RunListing(program) == ListingEnd::kDone) return;
  }
}

}  // namespace

void ShowScreenTitle(Program& program) {
  BlankScreen(program);
  const ColourScheme& colours = program.colours;
  program.video.writeAttribute = Attribute(colours.emphasisColour, colours.backgroundColour);
  WriteCentred(program, 1, Message(program, kMessageScreenTitle), Step::kScreenTitle);
  // What a page or the printing dialogue says comes below the title, which stays the same.
  program.platform.screen.MarkReadingStart(2);
  program.words.outputLine = 2;
  NormalColours(program);
}

void ShowWordLine(Program& program) {
  WordList& words = program.words;
  const ColourScheme& colours = program.colours;
  program.video.writeAttribute = Attribute(colours.highlightColour, colours.wordLineBackground);
  ++words.outputLine;
  std::string& buffer = program.video.writeBuffer;
  buffer = WordLineText(words.entryWord[words.currentEntry]);
  Locate(program, words.outputLine, 1, Step::kWordLine);
  FastWrite(program, program.video.writeAttribute, buffer);
  buffer.clear();
  NormalColours(program);
}

std::string WordLineText(std::string_view word) {
  return " " + std::string(word) + " ";
}

void ViewRange(Program& program) {
  ShowScreenTitle(program);
  AskRangeAndList(program);
}

void ViewAll(Program& program) {
  program.viewer.rangeFrom = kViewAllFirstWord;
  program.viewer.rangeTo = kRangeEndWord;
  if (RunListing(program) == ListingEnd::kNoMatch) AskRangeAndList(program);
}

}  // namespace wordview
