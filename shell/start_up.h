// The program's entry and its regular exit: StartUp sets up the program-wide state, loads the
// two data files, takes the request from the hand-off block and names the first menu;
// HandOffAndRun writes the result code and background colour for the sibling.
#ifndef WORDVIEW_SHELL_START_UP_H_
#define WORDVIEW_SHELL_START_UP_H_

#include "shell/navigation.h"

namespace wordview {

struct Program;

// Returns the collection R menu for request 3, the collection D menu for any other request.
// Raises ProgramError for a missing or malformed RODARIZA.DAT or INIT.DAT.
NavigationState StartUp(Program& program);

// Writes requestCode into byte 0 and backgroundColour into byte 6, puts the cursor at row 1,
// column 1 hidden, and checks that the sibling can be run (ProgramError 53 if not).
void HandOffAndRun(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_START_UP_H_
