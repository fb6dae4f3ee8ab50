// All keyboard input: the full reads ReadKey and ReadNextKey, the one-look PollKey, and the
// control keys they recognise (Ctrl+A shows the information line; Ctrl+R, Ctrl+E, Ctrl+D,
// Ctrl+N and Ctrl+B set specialKey).
#ifndef WORDVIEW_SCREEN_KEYBOARD_READER_H_
#define WORDVIEW_SCREEN_KEYBOARD_READER_H_

namespace wordview {

struct Program;

void ReadKey(Program& program);
void ReadNextKey(Program& program);
void PollKey(Program& program);
void FlushKeys(Program& program);
void ShowInfoLine(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_KEYBOARD_READER_H_
