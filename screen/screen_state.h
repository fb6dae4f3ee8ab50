// The shared fields of the screen and keyboard toolkit: the direct-write attribute and buffer,
// the box and row-clearing inputs, the result of the last key read, the message, prompt and
// hint lines, and the field editor's answer.
#ifndef WORDVIEW_SCREEN_SCREEN_STATE_H_
#define WORDVIEW_SCREEN_SCREEN_STATE_H_

#include <cstdint>
#include <string>

namespace wordview {

struct VideoState {
  int16_t cursorShown = 0;     // 1 after CursorOn, 0 after CursorOff
  int16_t writeAttribute = 0;  // attribute for FastWrite; only its low byte is used
  std::string writeBuffer;     // text for WriteAndAdvance; empty afterwards
};

struct BoxState {
  int16_t boxTop = 0;
  int16_t boxLeft = 0;
  int16_t boxWidth = 0;   // both corners included; at least 2
  int16_t boxHeight = 0;  // both edges included
  std::string boxLine;    // work line rebuilt for each edge
  int16_t clearFromRow = 0;
  int16_t clearToRow = 0;
};

// specialKey values.
inline constexpr int16_t kSpecialNone = 0;
inline constexpr int16_t kSpecialLeave = 1;     // Ctrl+R: leave with result code 4
inline constexpr int16_t kSpecialMainMenu = 2;  // Ctrl+E
inline constexpr int16_t kSpecialDone = 3;      // Ctrl+D: leave with result code 6
inline constexpr int16_t kSpecialRedraw = 4;    // Ctrl+N, Ctrl+B: the current menu again

struct KeyboardState {
  std::string keyText;  // empty, one byte, or byte 0 and the scan code
  int16_t keyCode = 0;  // code of the first byte of keyText; 0 for none or an extended key
  int16_t specialKey = kSpecialNone;
  bool discardTypeAhead = false;
  int16_t cursorWasShown = 0;
};

struct LineState {
  int16_t messageRow = 0;
  int16_t messageColumn = 0;  // the message starts in column messageColumn + 2
  std::string messageText;
  bool messagePending = false;
  int16_t promptRow = 0;
  int16_t promptColumn = 0;  // the prompt starts in column promptColumn + 2
  std::string promptText;
  bool hintPending = false;
};

inline constexpr int kFieldLimit = 20;

struct FieldState {
  std::string fieldText;
  int16_t fieldEmptyEscapes = 0;
};

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_SCREEN_STATE_H_
