// The states of the program's one navigation loop, and how a run ends. Each state function
// returns the next state; no menu calls another.
#ifndef WORDVIEW_SHELL_NAVIGATION_H_
#define WORDVIEW_SHELL_NAVIGATION_H_

namespace wordview {

enum class NavigationState {
  kCollectionDMenu,
  kCollectionRMenu,
  kMainMenu,
  kSpecialKeyExit,
  kHandOff,  // requestCode holds the result code
  kQuit,
};

enum class RunOutcome {
  kQuit,         // main menu item 5: the farewell text, no hand-off
  kHandOff,      // the result code is in the hand-off block; the sibling is to be run
  kFatal,        // the fatal-error report was shown
  kInterrupted,  // the user pressed Ctrl+C while the terminal was too small to show the screen
};

}  // namespace wordview

#endif  // WORDVIEW_SHELL_NAVIGATION_H_
