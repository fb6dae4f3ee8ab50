// The three one-row displays: the message line and the hint line, both blanked again after
// the next full key read, and the prompt line in the highlight colours.
#ifndef WORDVIEW_SCREEN_MESSAGE_LINES_H_
#define WORDVIEW_SCREEN_MESSAGE_LINES_H_

namespace wordview {

struct Program;

// Each line writes its text this many columns right of its column field (messageColumn,
// promptColumn, hintColumn); the package checker measures the messages from there.
inline constexpr int kLineTextOffset = 2;

// messagePrefix, messageText and a blank on row messageRow; the console goes back to where
// the last full read began.
void ShowMessage(Program& program);
// promptText between blanks on row promptRow in the highlight colours; the console behind it.
void ShowPrompt(Program& program);
// hintText on row hintRow, unless it is kNoHint.
void ShowHintLine(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_MESSAGE_LINES_H_
