// The three one-row displays: the message line and the hint line, both blanked again after
// the next full key read, and the prompt line in the highlight colours.
#ifndef WORDVIEW_SCREEN_MESSAGE_LINES_H_
#define WORDVIEW_SCREEN_MESSAGE_LINES_H_

#include <string>
#include <string_view>

namespace wordview {

struct Program;

// Each line writes its text this many columns right of its column field (messageColumn,
// promptColumn, hintColumn); the package checker measures the messages from there.
inline constexpr int kLineTextOffset = 2;

// What the three lines write from two columns right of their column (kLineTextOffset): the
// prefix, the message and a blank; the prompt between blanks; the hint marker, the hint and a
// blank. The package checker measures the messages by them.
std::string MessageLineText(std::string_view prefix, std::string_view message);
std::string PromptLineText(std::string_view prompt);
std::string HintLineText(std::string_view marker, std::string_view hint);

// messagePrefix, messageText and a blank on row messageRow; the console goes back to where
// the last full read began.
void ShowMessage(Program& program);
// promptText between blanks on row promptRow in the highlight colours; the console behind it.
void ShowPrompt(Program& program);
// hintText on row hintRow, unless it is kNoHint.
void ShowHintLine(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_MESSAGE_LINES_H_
