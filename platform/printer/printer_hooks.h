// What a printer destination asks of the rest of the machine while a job runs: the screen
// made current before the destination waits for its printer (so that the user sees the
// banner or the message while a write stalls), and the process group of a started command
// passed on, so that a signal that ends the program ends the command with it.
#ifndef WORDVIEW_PLATFORM_PRINTER_PRINTER_HOOKS_H_
#define WORDVIEW_PLATFORM_PRINTER_PRINTER_HOOKS_H_

#include <sys/types.h>

#include <functional>

namespace wordview {

struct PrinterHooks {
  // Runs before every wait for the printer (the terminal flushes its screen there).
  std::function<void()> beforeWaiting;
  // Runs with the process group of a command when it starts, and with 0 when it has ended.
  std::function<void(pid_t)> commandGroup;

  void BeforeWaiting() const {
    if (beforeWaiting) beforeWaiting();
  }
  void CommandGroup(pid_t group) const {
    if (commandGroup) commandGroup(group);
  }
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PRINTER_HOOKS_H_
