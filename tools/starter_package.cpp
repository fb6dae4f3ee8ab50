/*
 * Holds the source texts of a small package as string literals and returns them as a list of paths
 * and contents; writing them to disk is left to the caller. Only the messages depend on the code
 * page, through the characters that draw the menu boxes; the other texts are plain ASCII and the
 * same for every page. The texts lean on each other: the roads script expects wording from the
 * messages and both collections, so a change in one of those usually needs a change in the script
 * too.
 */
#include "tools/starter_package.h"

namespace wordview::tools {

namespace {

// The messages, each under a comment saying what it is for and where wordview shows it.
// Rows are counted from 1 at the top of the 25-row screen.
std::string Messages(bool linePieces) {
  // The three pieces must fit together around a digit. Message 13 is the side and a blank, message
  // 14 a blank, the side and a blank, so item 1 reads "│ 1 │ ": five columns from side to side, as
  // wide as the top and bottom lines. The widths are equal in characters, not in bytes, since each
  // line piece takes three bytes in UTF-8.
  const std::string top = linePieces ? "┌───┐" : "+---+";
  const std::string bottom = linePieces ? "└───┘" : "+---+";
  const std::string side = linePieces ? "│" : "|";
  // The raw literal is broken off four times to put the box pieces in. A closing parenthesis
  // followed at once by a double quote ends such a literal, so that pair cannot appear in the text
  // itself. In messages 13 and 14 the double quotes on both sides of the breaks belong to the
  // message source and keep its blanks; dropping one would change the box. At the end, `heading 1:
  // 30 SECOND NOTE` means 30 blanks and then the text, which so starts in column 31.
  return R"(# The messages of the package: RODARIZA.DAT. Build it with
#   wordview-data build src/messages.txt .
# "N: text" is message N; a text between double quotes keeps its blanks.
# The comment above each message says what it is for and where it is shown.
messages
# 1: label in front of the first word of a range once it is given (row 21)
1: First word:
# 2: notice when a page of words is full, centred on row 25; a key goes on
2: More words follow - press any key
# 3: notice at the end of a list, centred on row 25; a key returns to the menu
3: End of the list - press any key
# 4: first line of the printing dialogue (row 16, from column 10)
4: Switch the printer on and load paper.
# 5: second line of the printing dialogue (row 17)
5: The whole glossary is printed, page after page.
# 6: third line of the printing dialogue (row 18)
6: Press any key to start, or Ctrl+N to go back.
# 7: first line of the banner while printing (row 4)
7: Printing the glossary.
# 8: second line of the banner while printing (row 5)
8: Press Ctrl+N to stop printing.
# 9: title of the word pages and the printing screen, centred on row 1
9: MY GLOSSARY
# 10: farewell on the cleared screen when the user quits (main menu item 5)
10: Goodbye.
# 11: line above the digit of each menu item
11: )" + top +
         R"(
# 12: line below the digit of each menu item
12: )" + bottom +
         R"(
# 13: text in front of each menu item's digit
13: ")" + side +
         R"( "
# 14: text between a menu item's digit and the item
14: " )" +
         side + R"( "
# 15: hint on row 25 after a range that holds no word
15: Try a range such as A to C, or leave both answers empty.
# 16: prompt under every menu, where the chosen digit is shown
16: Your choice:
# 17: collection D menu, item 1: read a range of words
17: Look up a range of words
# 18: collection D menu, item 2: browse the whole collection
18: Browse the whole glossary
# 19: collection D menu, item 3: print the collection
19: Print the glossary
# 20: collection D menu, item 4: go to the main menu
20: Main menu
# 21: collection D menu: message on row 25 for a key that is no item's digit
21: Please press 1, 2, 3 or 4.
# 22: collection D menu: its title atop its panel, whose width it sets for the items
22: My glossary of words and what they mean
# 23: prompt for the first word of a range (row 20)
23: First word (Enter alone: from A):
# 24: prompt for the last word of a range (row 22)
24: Last word (Enter alone: to the end):
# 25: message (row 23) when the last word sorts before the first
25: The last word comes before the first; please type it again.
# 26: message (row 23) when no word lies in the range
26: No word lies in that range.
# 27: printer message (row 20): a time-out or a fault; wordview tries again
27: The printer does not answer; trying again.
# 28: printer message (row 20): out of paper
28: The printer is out of paper; trying again.
# 29: printer message (row 20): no printer there
29: No printer is connected; trying again.
# 30: header at the top of every printed page
30: MY GLOSSARY
# 31: main menu, item 1: leave with result code 5 (on to the next program)
31: Go on to the next program
# 32: main menu, item 2: the collection D menu
32: The glossary
# 33: main menu, item 3: the collection R menu
33: The notes
# 34: main menu, item 4: leave with result code 4 (back to the package)
34: Return to the package
# 35: main menu, item 5: quit to the shell with the farewell
35: Quit
# 36: main menu: its title atop its panel, whose width it sets for the items
36: My package of programs: the main menu
# 37: main menu: message on row 25 for a key that is no item's digit
37: Please press a digit from 1 to 5.
# 38: collection R menu, item 1: the entry whose word is 1
38: First note
# 39: collection R menu, item 2: the entry whose word is 2, under heading 1
39: Second note
# 40: collection R menu, item 3: the entry whose word is 3, under heading 2
40: Third note
# 41: collection R menu, item 4: go to the main menu
41: Main menu
# 42: collection R menu: message on row 25 for a key that is no item's digit
42: Please press 1, 2, 3 or 4.
# 43: collection R menu: its title atop its panel, whose width it sets for the items
43: My notes on using this package
# 44: prompt on row 25 under a shown note; a key returns to the notes menu
44: Press any key to return to the notes menu.
# 45: message (row 23) when an answer is longer than 20 characters
45: An answer has at most 20 characters; please type it again.
# heading N: INDENT text: the heading on row 1 above note 2 (heading 1) and
# note 3 (heading 2), INDENT blanks in from the left
heading 1: 30 SECOND NOTE
heading 2: 31 THIRD NOTE
)";
}

// Field 1 is quoted because its trailing blank separates the prefix from the message. Fields 8 and
// 9 are two halves of one line, with the error code and the place number between them, so they
// have to read well together. Putting double quotes around a value such as that of field 5 would
// end the raw literal at its closing parenthesis.
const char kSettings[] = R"(# The settings of the package: INIT.DAT, eleven fields. Build it with
#   wordview-data build src/settings.txt .
# The comment above each field says what it is for; fields wordview does not
# use belong to the other programs of the package and must be present.
settings
# 1: prefix in front of every message on the message line (row 25)
1: "> "
# 2: not used by wordview
2: MY PACKAGE
# 3: not used by wordview
3: 0
# 4: not used by wordview
4: 0
# 5: not used by wordview
5: (not used by wordview)
# 6: not used by wordview
6: (not used by wordview)
# 7: not used by wordview
7: (not used by wordview)
# 8: the error report's line on a cleared screen, in front of the error code
8: wordview cannot go on: error
# 9: the error report's line, after the place number
9: - see ERRORS in man wordview
# 10: information line on row 25 that Ctrl+A shows
10: My package   Ctrl+E main menu   Ctrl+N this menu   Ctrl+R/Ctrl+D leave
# 11: not used by wordview
11: (not used by wordview)
)";

// The two sample words follow the rules the text gives: they are in capitals, FIRST sorts before
// SECOND, and their 10 and 11 characters stay under the 20 allowed. The text line that ends in
// "wordview-data" has exactly 75 characters after its bar and blank, so one more would get it
// wrapped. The roads script looks for both words when it browses the glossary.
const char kCollectionD[] =
    R"(# Collection D: the words of the glossary menu, PWORDSDC.DAT and DTEXT.DAT.
# Build it with
#   wordview-data build src/collection-d.txt .
# "= WORD" starts an entry and every "| text" line after it is one line of its
# text (a lone "|" is an empty line); lines longer than 75 characters are
# wrapped at a blank. Keep the words in capitals, in alphabetical order, and
# at most 20 characters long, so that a range can be typed around them.
collection D

= FIRST WORD
| The text of the first word: one to 24 lines, shown under the word when a
| range or the whole glossary is read, and printed in the listing.

= SECOND WORD
| The text of the second word. Add words in alphabetical order; wordview-data
| check tells what would show wrongly.
)";

// The words here are the digits 1, 2 and 3 because the notes menu finds an entry by the digit of
// its item; renaming one would leave its item without a note. The roads script presses 2 in that
// menu and expects the text of the second note on row 2, below the heading on row 1.
const char kCollectionR[] =
    R"(# Collection R: the notes of the notes menu, PWORDSRf.DAT and RTEXT.DAT.
# Build it with
#   wordview-data build src/collection-r.txt .
# Items 1, 2 and 3 of the notes menu show the entry whose word is their digit;
# notes 2 and 3 stand under the two headings of the messages, so they keep to
# 23 lines. Lines may be 78 characters long.
collection R

= 1
| The first note, shown from the top of the screen.

= 2
| The second note, under heading 1.

= 3
| The third note, under heading 2.
)";

// The literal starts right after the parenthesis because #! must be the first two bytes of the
// file for the system to run it with the shell. od prints the first byte of the hand-off file as
// an unsigned decimal and tr takes the blanks away, so a byte of 4 gives "4". If the file cannot
// be read, the result is empty and the last line shows 0. The \033 sequences reach the shell as
// written, and its printf turns them into escapes that reset the colours, clear the screen and
// move the cursor home.
const char kSibling[] = R"(#!/bin/sh
# RORAZUZU: the program wordview runs in its place when the user leaves with a
# result code (main menu item 1 or 4, Ctrl+R, Ctrl+D). Put the next program of
# your package here; this stand-in says what it was handed and ends.
handoff=${WORDVIEW_HANDOFF:-HANDOFF.BIN}
result=$(od -An -tu1 -N1 "$handoff" 2>/dev/null | tr -d ' ')
printf '\033[0m\033[2J\033[H'
echo "RORAZUZU: wordview left result code ${result:-0} in $handoff."
)";

// Starts in the glossary menu, browses the words, opens the printing dialogue and leaves it again,
// then goes through the main menu to the second note and out with Ctrl+R. The expected texts are
// messages 22, 3, 6, 16, 36 and 43, heading 1, the two sample words and the text of note 2; a new
// wording for any of them must be repeated here. The closing pair checks the request byte 4 and
// that the run ended by a hand-off.
const char kRoadsScript[] =
    R"(# The roads through the package, run on a machine in memory, without a terminal, by
#   wordview-script scripts/*.script
# in the package's folder (with --code-page N for a package in code page N). One
# action a line: key NAME, type TEXT, wait TIME, shot NAME, expect "TEXT" [ROW],
# expect-handoff BYTE VALUE, expect-end quit|handoff|fatal|waiting (see
# wordview-script(1)). Change the texts here with the messages and the words.
handoff delay-factor 1
expect "My glossary of words and what they mean" 4
key 2
expect " FIRST WORD" 3
expect " SECOND WORD"
expect "End of the list - press any key" 25
key Enter
key 3
expect "Press any key to start, or Ctrl+N to go back."
key Ctrl+N
expect "Your choice:"
key 4
expect "My package of programs: the main menu" 4
key 3
expect "My notes on using this package" 4
key 2
expect "SECOND NOTE" 1
expect "The second note, under heading 1." 2
key Enter
expect "My notes on using this package" 4
key Ctrl+R
expect-handoff request 4
expect-end handoff
)";

// Whether `page` has every line piece the menus' item boxes are drawn with.
bool HasLinePieces(const CodePage& page) {
  // These are the six different characters of the line-piece strings in Messages; a new piece used
  // there has to be added here as well.
  for (char32_t piece : {U'┌', U'─', U'┐', U'└', U'┘', U'│'}) {
    // A negative code means that the page lacks the character. One missing piece is enough to
    // refuse them all, so a box is drawn wholly in line pieces or wholly in + - and |, not in a
    // mixture.
    if (page.CodeOf(piece) < 0) return false;
  }
  return true;
}

}  // namespace

// `page` is used only to choose the box characters; the returned text is UTF-8 in either case, not
// bytes of that page.
std::vector<StarterFile> StarterPackage(const CodePage& page) {
  // RORAZUZU is the one entry that sets the executable flag, because wordview runs it as a
  // program; the others keep the default of false. The paths are relative and name the folders src
  // and scripts, which must exist before the files can be written.
  return {
      {"src/messages.txt", Messages(HasLinePieces(page))},
      {"src/settings.txt", kSettings},
      {"src/collection-d.txt", kCollectionD},
      {"src/collection-r.txt", kCollectionR},
      {"RORAZUZU", kSibling, true},
      {"scripts/roads.script", kRoadsScript},
  };
}

}  // namespace wordview::tools
