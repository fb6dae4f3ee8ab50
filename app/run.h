// The whole run of the program, from start-up through the navigation loop to its end, and how
// it ended, so that main (or a test) acts on the end: quit, hand-off to the sibling, or the
// fatal-error report.
#ifndef WORDVIEW_APP_RUN_H_
#define WORDVIEW_APP_RUN_H_

#include "shell/navigation.h"

namespace wordview {

struct Program;

// StartUp, the navigation loop, and the fatal-error report for any ProgramError. On kHandOff
// the caller runs the sibling.
RunOutcome Run(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_APP_RUN_H_
