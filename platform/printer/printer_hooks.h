// What a printer destination asks of the rest of the machine while a job runs: the screen
// made current before the destination waits for its printer (so that the user sees the
// banner or the message while a write stalls), the keyboard watched meanwhile (so that a key
// ends the wait and the program can look at it), and the process group of a started command
// passed on, so that a signal that ends the program ends the command with it.
#ifndef WORDVIEW_PLATFORM_PRINTER_PRINTER_HOOKS_H_
#define WORDVIEW_PLATFORM_PRINTER_PRINTER_HOOKS_H_

#include <poll.h>
#include <sys/types.h>

#include <functional>

namespace wordview {

struct PrinterHooks {
  // Runs before every wait for the printer (the terminal flushes its screen there).
  std::function<void()> beforeWaiting;
  // Runs with the process group of a command when it starts, and with 0 when it has ended.
  std::function<void(pid_t)> commandGroup;
  // The keyboard's descriptor (-1: none), which a wait for the printer also wakes for, and
  // whether a key already read from it waits in the program's own buffer.
  int keyboard = -1;
  std::function<bool()> keyWaiting;

  void BeforeWaiting() const {
    if (beforeWaiting) beforeWaiting();
  }
  void CommandGroup(pid_t group) const {
    if (commandGroup) commandGroup(group);
  }
  // Whether a key is there for the program to look at, without waiting.
  bool KeyArrived() const {
    if (keyWaiting && keyWaiting()) return true;
    if (keyboard < 0) return false;
    pollfd entry{keyboard, POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
  }
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PRINTER_HOOKS_H_
