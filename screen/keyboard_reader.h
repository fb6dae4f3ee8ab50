// All keyboard input: the full reads ReadKey and ReadNextKey, the one-look PollKey, and the
// control keys they recognise (Ctrl+A shows the information line; Ctrl+R, Ctrl+E, Ctrl+D,
// Ctrl+N and Ctrl+B set specialKey).
#ifndef WORDVIEW_SCREEN_KEYBOARD_READER_H_
#define WORDVIEW_SCREEN_KEYBOARD_READER_H_

namespace wordview {

struct Program;

// Drops every key typed ahead, waits for one key, then tidies the screen.
void ReadKey(Program& program);
// Shows the cursor and waits for one key (typed-ahead keys dropped only when an entry
// starts), then tidies the screen.
void ReadNextKey(Program& program);
// Looks once without waiting; keyText is empty when no key was there.
void PollKey(Program& program);
// Drops every key waiting in the buffer.
void FlushKeys(Program& program);
// Writes infoText at row infoRow, column kInfoLineColumn, in infoColour (the answer to
// Ctrl+A); the package checker measures the text from there.
inline constexpr int kInfoLineColumn = 2;
void ShowInfoLine(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_KEYBOARD_READER_H_
