// The three pauses, each a number of counts multiplied by delayFactor: ShortWait and LongWait
// never read the keyboard; AbortableWait polls it every 100 counts and ends on a key.
#ifndef WORDVIEW_SCREEN_WAITS_H_
#define WORDVIEW_SCREEN_WAITS_H_

namespace wordview {

struct Program;

void ShortWait(Program& program);
void LongWait(Program& program);
void AbortableWait(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_WAITS_H_
