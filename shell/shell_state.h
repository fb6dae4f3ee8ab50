// The program-wide values set up at start (ShellState) and the fixed strings built once at
// start (ShellText). Both live in the Program; the start-up sequence gives them their values.
#ifndef WORDVIEW_SHELL_SHELL_STATE_H_
#define WORDVIEW_SHELL_SHELL_STATE_H_

#include <cstdint>
#include <string>

#include "library/collection_format.h"

namespace wordview {

// The values of requestCode. At start, the request the previous program left:
// kRequestCollectionR opens the collection R menu, any other value collection D. While the user
// works, the code of the menu entered last. Just before a hand-off, the result code.
inline constexpr int16_t kRequestCollectionR = 3;
inline constexpr int16_t kCollectionDCode = 1;
inline constexpr int16_t kCollectionRCode = 2;
inline constexpr int16_t kMainMenuCode = 3;
inline constexpr int16_t kResultReturn = 4;  // main menu item 4, Ctrl+R
inline constexpr int16_t kResultLeave = 5;   // main menu item 1
inline constexpr int16_t kResultDone = 6;    // Ctrl+D

// The keyWaitMode value that makes a look wait for a key.
inline constexpr int16_t kKeyWaitUntilKey = 30000;

// The hintText that means there is no hint.
inline constexpr char kNoHint[] = "X";

struct ShellState {
  // The request at start; while the user works, the code of the menu entered last (1
  // collection D, 2 collection R, 3 main menu); just before a hand-off, the result code.
  int16_t requestCode = 0;
  int16_t displayKind = 0;  // hand-off byte 5: 0 colour, 2 bright monochrome, other monochrome
  int16_t delayFactor = 0;  // hand-off byte 13: outer repeat count of every timed wait
  int16_t infoRow = 25;     // row of the information line
  int16_t shortWaitCount = 50;
  int16_t longWaitCount = 1000;
  int16_t keyWaitRepeat = 1;
  int16_t keyWaitCount = 200;
  int16_t maxTextRefs = kMaxTextRefs;
  int16_t linesPerTextRecord = kLinesPerTextRecord;
  int16_t textRecordLength = kTextRecordLength;
  int16_t hintRow = 25;
  int16_t hintColumn = 1;
  int16_t savedCursorRow = 1;
  int16_t savedCursorColumn = 1;
  std::string hintText = kNoHint;
  int16_t textColumn = 3;
  int16_t keyWaitMode = kKeyWaitUntilKey;  // any other value: a look looks once
  std::string hintMarker = " ";
  std::string rangeHint;  // a copy of message 15

  // True once the colour defaults have been set; before that the fatal-error report uses
  // light grey on black.
  bool colourDefaultsSet = false;
};

struct ShellText {
  std::string emptyText;
  std::string carriageReturn = "\r";
  std::string escapeChar = "\x1b";
  std::string backspaceChar = "\b";
  std::string ruleLine = std::string(80, '-');
  std::string blankLine = std::string(80, ' ');
  std::string lineFeed = "\n";
  std::string clearScreenCode = "\xff";
};

}  // namespace wordview

#endif  // WORDVIEW_SHELL_SHELL_STATE_H_
