// The three one-row displays: the message line and the hint line, both blanked again after
// the next full key read, and the prompt line in the highlight colours.
#ifndef WORDVIEW_SCREEN_MESSAGE_LINES_H_
#define WORDVIEW_SCREEN_MESSAGE_LINES_H_

namespace wordview {

struct Program;

void ShowMessage(Program& program);
void ShowPrompt(Program& program);
void ShowHintLine(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_MESSAGE_LINES_H_
