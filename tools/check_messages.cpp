// The checks of RODARIZA.DAT and INIT.DAT: whether the program can load them, and whether each
// message fits the place where the program shows it.
#include <iterator>
#include <string>

#include "library/printing.h"
#include "library/viewer.h"
#include "menus/menu_blocks.h"
#include "menus/menu_selector.h"
#include "platform/platform.h"
#include "screen/cursor_colours.h"
#include "screen/keyboard_reader.h"
#include "screen/message_lines.h"
#include "shell/message_numbers.h"
#include "shell/shell_state.h"
#include "tools/check_parts.h"
#include "tools/message_files.h"

namespace wordview::tools {

namespace {

// What each message is for, as the findings name it; index 0 is unused.
constexpr const char* kRoles[kMessagesInUse + 1] = {
    "",
    "label of the first word",
    "page-full notice",
    "end-of-list notice",
    "printing notice",
    "printing notice",
    "printing notice",
    "printing banner",
    "printing banner",
    "title of the viewer and printing screens",
    "farewell text",
    "line above each menu item",
    "line below each menu item",
    "text before an item's digit",
    "text after an item's digit",
    "hint after an empty range",
    "menu prompt",
    "item 1 of the collection D menu",
    "item 2 of the collection D menu",
    "item 3 of the collection D menu",
    "item 4 of the collection D menu",
    "collection D menu: invalid choice",
    "title of the collection D menu",
    "prompt for the first word",
    "prompt for the last word",
    "last word before the first",
    "no word in the range",
    "printer error",
    "printer error",
    "printer error",
    "printed page header",
    "item 1 of the main menu",
    "item 2 of the main menu",
    "item 3 of the main menu",
    "item 4 of the main menu",
    "item 5 of the main menu",
    "title of the main menu",
    "main menu: invalid choice",
    "item 1 of the collection R menu",
    "item 2 of the collection R menu",
    "item 3 of the collection R menu",
    "item 4 of the collection R menu",
    "collection R menu: invalid choice",
    "title of the collection R menu",
    "prompt under a collection R note",
    "answer too long",
};

// The number indexes kRoles directly, so it must lie from 0 to kMessagesInUse; there is no check
// here, and a caller that walks the larger table of kMessageSlots must stay within the messages in
// use.
std::string MessageWhere(int number) {
  return "message " + std::to_string(number) + " (" + kRoles[number] + ")";
}

// Lengths are counted in bytes, which equal columns on the screen because each code of the package
// takes one cell.
std::string Characters(std::size_t length) {
  return std::to_string(length) + " characters";
}

// A menu as the findings name it, with its block of messages.
struct NamedMenu {
  // Placed in the middle of sentences after "of" or "in", so it carries its article and no
  // capital.
  const char* name;
  MenuMessages block;
};

// The order here is the order in which the findings about menus are reported.
constexpr NamedMenu kMenus[] = {
    {"the collection D menu", kCollectionDBlock},
    {"the main menu", kMainMenuBlock},
    {"the collection R menu", kCollectionRBlock},
};

// Measures the loaded texts against the columns and rows where the program writes them, and
// appends a finding for each that does not fit. It keeps references to both arguments, so they
// must outlive it, and it indexes the message table without a bounds check: CheckMessageFile has
// to have sized that table first.
class LayoutChecker {
 public:
  LayoutChecker(const LoadedTexts& texts, std::vector<Finding>& findings)
      : texts_(texts), findings_(findings) {}

  // The message number is itself the index, since slot 0 of the table stays empty. A message the
  // file did not supply has length 0 and so passes the width checks on its own text.
  std::size_t Length(int number) const { return texts_.messages[number].size(); }

  void Add(int number, const std::string& what) {
    findings_.push_back({kMessageFileName, MessageWhere(number), what});
  }

  // A text written from `column` on one row is not written at all when it would pass column 80.
  void FitsRow(int number, std::size_t length, int column, const std::string& place) {
    // The limit includes column 80: from column 5, a text of 76 characters ends in column 80 and
    // passes, while one of 77 ends in column 81 and is reported.
    if (!WithinRow(length, column)) {
      Add(number, "written from column " + std::to_string(column) + " " + place + ", its " +
                      Characters(length) + " pass column 80, so it is not shown at all");
    }
  }

  // The message line as ShowMessage writes it from `messageColumn`.
  void FitsMessageLine(int number, int messageColumn, const std::string& place) {
    // What is measured is the composed line, prefix included, so a longer prefix in INIT.DAT can
    // push a message over the edge although the message itself has not changed.
    FitsRow(number, MessageLineText(texts_.messagePrefix, texts_.messages[number]).size(),
            messageColumn + kLineTextOffset,
            "on the message line " + place + " (with the prefix of INIT.DAT and a blank)");
  }

  // A prompt as ShowPrompt writes it from `promptColumn`.
  void FitsPrompt(int number, int promptColumn, const std::string& place) {
    FitsRow(number, PromptLineText(texts_.messages[number]).size(), promptColumn + kLineTextOffset,
            place + " (between two blanks)");
  }

  // Whether a text of `length` characters written from `column` stays within the row.
  static bool WithinRow(std::size_t length, int column) {
    // The length is cast before the sum so that the arithmetic stays signed: an empty text at
    // column 1 gives 0, not a wrapped unsigned value. Both sides are column numbers, the left one
    // being the last column written.
    return column + static_cast<int>(length) - 1 <= kScreenColumns;
  }

  void Centred(int number, const std::string& place) {
    // One character stricter than a row written from column 1: 79 characters can be centred, 80
    // cannot, although 80 would fit the row.
    if (Length(number) >= kScreenColumns) {
      Add(number, Characters(Length(number)) + ", centred " + place +
                      ": 80 or more start off the screen and wordview stops with " +
                      ErrorWords(kErrorIllegalFunctionCall));
    }
  }

  // The menu as the menu selector lays it out from its block of messages.
  void Menu(const NamedMenu& menu) {
    // The title alone sets the panel's width, the width sets its left column, and the items, the
    // input position and the message line are placed from that column. A change to a title
    // therefore moves everything checked below.
    const MenuMessages& block = menu.block;
    std::size_t title = Length(block.title);
    int width = static_cast<int>(title) + kMenuWidthBeyondTitle;
    int left = MenuLeftFor(width);
    // Tested before anything else is placed, because the later columns are all offsets from this
    // one; with a panel that cannot be drawn, findings about its contents would mean nothing,
    // hence the return.
    if (left < 1) {
      Add(block.title, Characters(title) + ": the panel of " + menu.name +
                           " would start in column " + std::to_string(left) +
                           " and wordview stops with " + ErrorWords(kErrorIllegalFunctionCall) +
                           " (a title holds at most 70)");
      return;
    }
    int itemColumn = left + kMenuItemOffset;
    std::string in = std::string("in ") + menu.name;
    // The two frame lines are messages shared by the menus, so one that is too long can be
    // reported once for each menu; the name in the place text tells those findings apart.
    for (int frame : {kMessageItemTopLine, kMessageItemBottomLine}) {
      CheckItemLine(frame, Length(frame), title, itemColumn, in);
    }
    for (int k = 0; k < block.itemCount; ++k) {
      int item = block.base + k;
      // The length is that of the whole line: the text before the digit, the digit as 1, the text
      // after it and the item. With 2, 1, 2 and 20 characters the line has 25. The finding is
      // filed under the item's number even when the shared texts take up the room, which is why it
      // names them too.
      CheckItemLine(item,
                    Length(kMessageBeforeDigit) + 1 + Length(kMessageAfterDigit) + Length(item),
                    title, itemColumn,
                    "with messages " + std::to_string(kMessageBeforeDigit) + ", " +
                        std::to_string(kMessageAfterDigit) + " and its digit");
    }
    // The input position is the column just after the prompt, so it is compared with the last
    // column itself: an input in column 80 is accepted, one in column 81 is not.
    int inputColumn = left + kMenuInputOffset + static_cast<int>(Length(kMessageMenuPrompt));
    if (inputColumn > kScreenColumns) {
      Add(kMessageMenuPrompt, Characters(Length(kMessageMenuPrompt)) + ": " + in +
                                  " the input position falls in column " +
                                  std::to_string(inputColumn) + " and wordview stops with " +
                                  ErrorWords(kErrorIllegalFunctionCall));
    }
    // The name is made a std::string first because two character pointers cannot be joined with +.
    FitsMessageLine(block.invalidChoice, left + kMenuPromptOffset, "of " + std::string(menu.name));
  }

  // An item line lies inside the panel when it is at most one character longer than the title.
  void CheckItemLine(int number, std::size_t length, std::size_t title, int itemColumn,
                     const std::string& place) {
    // The row is tested before the panel, so a line gets at most one finding: one that passes
    // column 80 is not shown at all and cannot be said to run over the panel's edge. With a title
    // of 20 characters, a line of 21 fits the panel and one of 22 that stays within the row is
    // reported as too wide.
    if (!WithinRow(length, itemColumn)) {
      FitsRow(number, length, itemColumn, place);
    } else if (length > title + 1) {
      Add(number, "its line " + place + " is " + Characters(length) +
                      ", wider than the panel, which the title makes room for " +
                      Characters(title + 1) + ": it runs over the panel's right edge");
    }
  }

 private:
  const LoadedTexts& texts_;
  std::vector<Finding>& findings_;
};

}  // namespace

// Parses the file as the program would and fills `texts` for CheckMessageLayout. The flags loaded
// and headingsRead are raised here but never cleared, so the caller passes them in false; loaded
// stays down on each path where the program would stop at start.
void CheckMessageFile(const std::string& bytes, LoadedTexts& texts,
                      std::vector<Finding>& findings) {
  auto add = [&](const std::string& where, const std::string& what) {
    findings.push_back({kMessageFileName, where, what});
  };
  MessageFileContents contents = ParseMessageFile(bytes);
  const std::size_t count = contents.messages.size();
  // Sized before any return, so that each message number up to kMessageSlots can be indexed even
  // after a failed load. The extra slot lets message 1 sit at index 1, and slots the file does not
  // fill read as empty text.
  texts.messages.assign(kMessageSlots + 1, std::string());
  // Fields beyond the table are left behind here. The count was taken beforehand and still
  // includes them for the findings below.
  for (std::size_t i = 0; i < count && i < kMessageSlots; ++i) {
    texts.messages[i + 1] = std::move(contents.messages[i]);
  }
  // Two different cases: with a stop, the data ran out during the search and the program ends;
  // without one, the search reached its limit and the program goes on. The second case counts as
  // loaded but leaves headingsRead down, which keeps the layout check away from headings that were
  // never read.
  if (!contents.sentinelFound) {
    if (contents.stop) {
      add("", "the data ends after " + std::to_string(count) +
                  " fields, before X999 and the two headings have been read: wordview stops at "
                  "start with " +
                  ErrorWords(kErrorInputPastEnd));
      return;
    }
    add("", "no X999 in the first " + std::to_string(kSentinelSearchLimit) +
                " fields: the headings are not read and the notes of collection R show "
                "without them");
    texts.loaded = true;
    return;
  }
  // Surplus messages do not stop the program, so this adds its finding and goes on to the
  // headings.
  if (count > kMessageSlots) {
    add("", std::to_string(count) + " messages before X999: the table holds " +
                std::to_string(kMessageSlots) + " and wordview drops the rest");
  }
  // X999 was found, so a stop here happened while the headings were being read. The number of
  // completed headings plus one names the one at fault: with one complete, the finding says
  // heading 2.
  if (contents.stop) {
    if (contents.stop->code == kErrorOverflow) {
      add("heading " + std::to_string(contents.headings.size() + 1),
          "its indent lies outside -32768 to 32767: wordview stops at start with " +
              ErrorWords(kErrorOverflow));
    } else {
      add("",
          "the data ends before both headings have been read after X999: wordview stops at "
          "start with " +
              ErrorWords(kErrorInputPastEnd));
    }
    return;
  }
  // The index runs over the headings parsed, with no bound of its own, so the parser must return
  // no more than the two arrays in `texts` can hold.
  for (std::size_t heading = 0; heading < contents.headings.size(); ++heading) {
    texts.headingIndents[heading] = contents.headings[heading].indent;
    texts.headingTexts[heading] = std::move(contents.headings[heading].text);
  }
  texts.headingsRead = true;
  texts.loaded = true;
  // A short table is still a successful load, so this comes after the flags are raised. With 43
  // messages, the finding names message 44 as the first that shows as empty.
  if (static_cast<int>(count) < kMessagesInUse) {
    add("", "only " + std::to_string(count) + " messages: messages " + std::to_string(count + 1) +
                " to " + std::to_string(kMessagesInUse) + " show as empty text");
  }
}

// Call it before CheckMessageLayout, which measures message lines with the prefix stored here.
// When the file ends early nothing is stored, and the prefix stays as the caller passed it in.
void CheckSettingsFile(const std::string& bytes, LoadedTexts& texts,
                       std::vector<Finding>& findings) {
  SettingsFileContents contents = ParseSettingsFile(bytes);
  if (contents.stop) {
    findings.push_back({kSettingsFileName, "",
                        "the data ends after " + std::to_string(contents.fields.size()) +
                            " of its " + std::to_string(kSettingsFieldCount) +
                            " fields: wordview stops at start with " +
                            ErrorWords(kErrorInputPastEnd)});
    return;
  }
  // Field numbers count from 1 and the vector from 0, hence the subtraction; the stop test above
  // has to come first, since a shortened file may not hold these fields.
  texts.messagePrefix = contents.fields[kSettingsMessagePrefixField - 1];
  // The information line is written from its column in one piece, or not at all.
  const std::string& info = contents.fields[kSettingsInfoTextField - 1];
  // The information line is checked at once and not kept in `texts`, because the layout check does
  // not measure it.
  if (kInfoLineColumn + static_cast<int>(info.size()) - 1 > kScreenColumns) {
    findings.push_back({kSettingsFileName, "field 10 (information line)",
                        Characters(info.size()) + " from column " +
                            std::to_string(kInfoLineColumn) +
                            " pass column 80, so Ctrl+A shows nothing"});
  }
}

// Expects `texts` as filled by CheckMessageFile and CheckSettingsFile. The checks are independent:
// one finding does not keep the next from running, so a single pass reports the problems of all
// the screens it covers.
void CheckMessageLayout(const LoadedTexts& texts, std::vector<Finding>& findings) {
  LayoutChecker check(texts, findings);
  for (const NamedMenu& menu : kMenus) check.Menu(menu);

  // The screen viewer of collection D.
  const std::string noticeRow = "on row " + std::to_string(kNoticeRow);
  check.Centred(kMessageScreenTitle, "on row 1");
  check.Centred(kMessagePageFull, noticeRow);
  check.Centred(kMessageEndOfList, noticeRow);
  check.FitsPrompt(kMessageFirstWordPrompt, kRangeLinesColumn,
                   "on row " + std::to_string(kFirstWordPromptRow));
  check.FitsPrompt(kMessageLastWordPrompt, kRangeLinesColumn,
                   "on row " + std::to_string(kLastWordPromptRow));
  // A prompt that fits its row but leaves the console where it began: the answer is typed
  // over it.
  for (int prompt : {kMessageFirstWordPrompt, kMessageLastWordPrompt}) {
    // The written length includes what PromptLineText puts around the message: a prompt of 73
    // characters is written as 75 with its two blanks.
    const std::size_t written = PromptLineText(texts.messages[prompt]).size();
    const int column = kRangeLinesColumn + kLineTextOffset;
    // A prompt that passes column 80 has already been reported by FitsPrompt, so the row test here
    // keeps it from getting a second finding. A result of 0 from AdvancedColumn means the console
    // did not move on after the prompt.
    if (LayoutChecker::WithinRow(written, column) &&
        AdvancedColumn(static_cast<int>(written)) == 0) {
      check.Add(prompt, Characters(check.Length(prompt)) + ": the answer is typed from column " +
                            std::to_string(column) + ", over the prompt (" +
                            Characters(static_cast<std::size_t>(kScreenColumns - 7)) +
                            " leave room behind it)");
    }
  }
  // The first word is placed after its label, so the label's length decides the column. Only the
  // start of the word is checked here, not whether the word itself fits.
  int wordColumn = RangeWordColumn(static_cast<int>(check.Length(kMessageRangeLabel)));
  if (wordColumn > kScreenColumns) {
    check.Add(kMessageRangeLabel, Characters(check.Length(kMessageRangeLabel)) +
                                      ": the first word would go to column " +
                                      std::to_string(wordColumn) + " and wordview stops with " +
                                      ErrorWords(kErrorIllegalFunctionCall));
  }
  for (int message : {kMessageWrongOrder, kMessageNoMatch, kMessageTooLong}) {
    check.FitsMessageLine(message, kRangeLinesColumn,
                          "of the viewer (row " + std::to_string(kRangeMessageRow) + ")");
  }
  // The hint line: the marker (a blank) at its column, then the marker, the hint and a blank.
  const ShellState shell;
  // The marker and the column are read from a default-constructed ShellState, so a change to its
  // defaults carries over to this check.
  check.FitsRow(kMessageRangeHint,
                HintLineText(shell.hintMarker, texts.messages[kMessageRangeHint]).size(),
                shell.hintColumn + kLineTextOffset, "on the hint line (between two blanks)");

  // Printing.
  for (int i = 0; i < kPrintNoticeLines; ++i) {
    // The lines of the notice are consecutive messages, and so are those of the banner below; each
    // is measured separately on its own row.
    int message = kMessagePrintNotice + i;
    check.FitsRow(message, check.Length(message), kDialogueColumn, "on its row");
  }
  for (int i = 0; i < kPrintBannerLines; ++i) {
    int message = kMessagePrintBanner + i;
    check.FitsRow(message, check.Length(message), 1, "in the banner");
  }
  for (int message :
       {kMessagePrinterTimeOutOrFault, kMessagePrinterOutOfPaper, kMessagePrinterUnavailable}) {
    check.FitsPrompt(message, kErrorPromptColumn, "on row " + std::to_string(kErrorPromptRow));
  }
  // A header of exactly kPageHeaderTextRoom characters still fits. A longer one is not lost,
  // unlike a text too wide for the screen, so the finding speaks of a broken line.
  if (check.Length(kMessagePageHeader) > kPageHeaderTextRoom) {
    check.Add(kMessagePageHeader, Characters(check.Length(kMessagePageHeader)) +
                                      ": the printed page header holds " +
                                      std::to_string(kPageHeaderTextRoom) +
                                      " beside "
                                      "its page number and breaks onto a second "
                                      "line");
  }

  // The collection R notes.
  check.FitsPrompt(kCollectionRBlock.base + kClosingPromptOffset, kClosingPromptColumn,
                   "on row " + std::to_string(kClosingPromptRow));
  // Without this test, a file with no X999 would have its headings judged by values that were
  // never read from it.
  if (texts.headingsRead) {
    for (int heading = 0; heading < static_cast<int>(std::size(texts.headingIndents)); ++heading) {
      std::string where = "heading " + std::to_string(heading + 1);
      int indent = texts.headingIndents[heading];
      // The headings belong to items 2 and 3 of the menu: index 0 is reported as heading 1 and
      // item 2.
      std::string item = std::to_string(heading + 2);
      // Must come before the cast below: an indent of -1 would become a huge unsigned value, and
      // added to a text of 10 characters it would wrap round to 9 and pass. The loop then goes on,
      // so the other heading is still checked.
      if (indent < 0) {
        findings.push_back({kMessageFileName, where,
                            "its indent " + std::to_string(indent) +
                                " is negative: wordview stops with " +
                                ErrorWords(kErrorIllegalFunctionCall) + " when item " + item +
                                " of the collection R menu is chosen"});
        continue;
      }
      // The indent takes up columns of the same row: 30 with a text of 50 makes 80 and is shown,
      // 30 with 51 is not.
      std::size_t length = texts.headingTexts[heading].size() + static_cast<std::size_t>(indent);
      if (length > kScreenColumns) {
        findings.push_back({kMessageFileName, where,
                            "its indent and text make " + Characters(length) +
                                ", more than 80: the heading is not shown"});
      }
    }
  }
}

}  // namespace wordview::tools
