/*
 * All pauses go through the platform clock in passes repeated delayFactor times, so a factor of 0
 * waits for nothing. AbortableWait cuts its passes into steps to call PollKey between them, and
 * reads the outcome from the shared key fields.
 */
#include "screen/waits.h"

#include <algorithm>

#include "screen/keyboard_reader.h"
#include "shell/program.h"

namespace wordview {

namespace {

// AbortableWait looks at the keyboard after every this many counts of an inner pass.
constexpr int kPollInterval = 100;

void CountedWait(Program& program, int counts) {
  for (int pass = 0; pass < program.shell.delayFactor; ++pass) {
    program.platform.clock.Wait(counts);
  }
}

}  // namespace

void ShortWait(Program& program) {
  CountedWait(program, program.shell.shortWaitCount);
}

void LongWait(Program& program) {
  CountedWait(program, program.shell.longWaitCount);
}

void AbortableWait(Program& program) {
  ShellState& shell = program.shell;
  const KeyboardState& keys = program.keys;
  for (int pass = 0; pass < shell.delayFactor; ++pass) {
    const int repeats = shell.keyWaitRepeat;
    for (int repeat = 0; repeat < repeats; ++repeat) {
      int counted = 0;
      while (counted < shell.keyWaitCount) {
        // Steps stop at each multiple of 100 or at the end of the pass: 250 gives 100, 100 and 50,
        // with no poll after the 50.
        const int step =
            std::min(kPollInterval - counted % kPollInterval, shell.keyWaitCount - counted);
        program.platform.clock.Wait(step);
        counted += step;
        if (counted % kPollInterval != 0) continue;
        PollKey(program);
        // An extended key leaves both fields 0, so the wait goes on.
        if (keys.specialKey != kSpecialNone || keys.keyCode != 0) {
          shell.keyWaitRepeat = 1;
          return;
        }
      }
    }
  }
  shell.keyWaitRepeat = 1;
}

}  // namespace wordview
