// Keeps the terminal usable whatever signal comes. Every signal whose default action ends the
// process (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, ... and the crashes
// that can be caught) first puts the terminal back: the handler writes the leaving sequence,
// restores the saved settings, drains the keys still in flight, and raises the signal again
// with its default action, so that the process ends as it would have. A stop from outside
// (SIGTSTP, SIGTTIN, SIGTTOU) puts the terminal back the same way and then stops; SIGCONT
// takes raw mode again and asks for the whole screen to be drawn anew. SIGWINCH and SIGCONT
// are passed on to the terminal through a pipe. All of this only while the program's process
// group has the terminal's foreground: in the background the terminal belongs to the shell or
// job in front, and a signal leaves its settings, screen and typed keys alone.
//
// A signal handler can reach nothing but process-wide state, so the saved settings, the two
// terminal descriptors and the pipe are kept here, in the backend's one process-wide record.
// It is written once, by ArmSignalRestore at Open, before any handler is installed, and only
// read afterwards.
#ifndef WORDVIEW_PLATFORM_TERMINAL_SIGNAL_RESTORE_H_
#define WORDVIEW_PLATFORM_TERMINAL_SIGNAL_RESTORE_H_

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <string_view>
#include <utility>
#include <vector>

namespace wordview {

// The signal dispositions found before the handlers were installed, to put back.
using PreviousHandlers = std::vector<std::pair<int, struct sigaction>>;

// Records what a handler needs: the settings to restore on `input` and the raw ones to take
// again after a stop, the bytes to write to `output` (at most 63), and the write end of the
// pipe that tells the terminal of a resize or a continue. `enter` (at most 31 bytes) is
// written when the terminal is taken again after a stop: what takes the program back to its
// own screen, which `leave` left.
void ArmSignalRestore(const termios& original, const termios& raw, int input, int output,
                      std::string_view leave, int wakePipe, std::string_view enter = {});

// Installs the handlers. A signal that ends the process but was being ignored (SIGHUP under
// nohup, SIGINT in the background, SIGPIPE) stays ignored.
PreviousHandlers InstallSignalHandlers();

// Puts back the dispositions found at install.
void UninstallSignalHandlers(const PreviousHandlers& previous);

// The process group of a command that takes a print job (0 when none runs). A signal that
// ends the program ends that group first with SIGKILL, so that a spooler never hands on the
// part of a job it got. Async-signal-safe to read; set it from the program's one thread.
void SetCommandGroupToEnd(pid_t group);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_SIGNAL_RESTORE_H_
