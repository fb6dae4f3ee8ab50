// The three pauses, each a number of counts multiplied by delayFactor: ShortWait and LongWait
// never read the keyboard; AbortableWait polls it every 100 counts and ends on a key.
#ifndef WORDVIEW_SCREEN_WAITS_H_
#define WORDVIEW_SCREEN_WAITS_H_

namespace wordview {

struct Program;

// delayFactor x shortWaitCount counts.
void ShortWait(Program& program);
// delayFactor x longWaitCount counts.
void LongWait(Program& program);
// delayFactor x keyWaitRepeat x keyWaitCount counts, ended early by an ordinary or special
// key; keyWaitRepeat is 1 again afterwards.
void AbortableWait(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_WAITS_H_
