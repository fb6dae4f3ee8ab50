// TextScreen and KeyboardInput on a Unix terminal: raw mode on the controlling terminal, a
// shadow of the 80 x 25 cells flushed as the fewest bytes at every wait, the glyphs of the
// package's code page, DOS colours, and keys decoded to the PC's codes.
#ifndef WORDVIEW_PLATFORM_TERMINAL_TERMINAL_H_
#define WORDVIEW_PLATFORM_TERMINAL_TERMINAL_H_

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/platform.h"
#include "platform/terminal/colours.h"

namespace wordview {

// Told of everything that passes between the program and the terminal, as it passes: a
// recording of the session (platform/terminal/session_recorder.h) is one.
class TerminalObserver {
 public:
  virtual ~TerminalObserver() = default;
  // The terminal's size when it is first looked at, and after each resize.
  virtual void Resized(int columns, int rows) = 0;
  // Bytes sent to the terminal, all of each write.
  virtual void Sent(std::string_view bytes) = 0;
  // A key as the program reads it (one byte, or byte 0 and a scan code).
  virtual void KeyRead(std::string_view key) = 0;
};

// How the terminal is used besides its colours and code page.
struct TerminalModes {
  // Reading mode (platform/terminal/reading_view.h): lines and shades sent as blanks, a
  // hidden cursor parked where the screen's text begins.
  bool reading = false;
  // The cursor's shape set even where the description does not say the terminal can.
  bool cursorShape = false;
  // Told of the session as it goes, or null. It must outlive the terminal.
  TerminalObserver* observer = nullptr;
  // What takes the keys from the terminal's input descriptor, as read(2) does (and with its
  // errors): read(2) itself, unless a test puts failures of its own in between.
  std::function<ssize_t(int fd, void* bytes, std::size_t size)> readInput = ::read;
};

class Terminal : public TextScreen, public KeyboardInput {
 public:
  // Takes the terminal on standard input and output into raw mode, with what its terminfo
  // description (TERM) says it can do, the user's locale, and the colour depth `colours`
  // asks for; every byte is drawn, and every typed character taken, in `codePage`. With
  // `alternateScreen`, the program draws on the terminal's alternate screen where its
  // description has one, so that the shell's own screen comes back at the end. Returns null,
  // with a one-line message in `error`, when either is not a terminal or the terminal cannot
  // move its cursor; the screen is then untouched.
  static std::unique_ptr<Terminal> Open(ColourChoice colours, const CodePage& codePage,
                                        bool alternateScreen, std::string& error,
                                        TerminalModes modes = {});

  // A line for standard error once the terminal is restored ("" when there is nothing to
  // say): that TERM had no description and the built-in profile was used.
  virtual std::string AfterwardsNote() const = 0;

  // Waits while the terminal is too small to show the screen, its notice shown meanwhile.
  // False when the user ended the program there with Ctrl+C.
  virtual bool WaitUntilLargeEnough() = 0;

  // Whether a key already read from the terminal waits to be taken (the terminal's own
  // descriptor is standard input, watched for the keys not yet read).
  virtual bool KeyWaiting() const = 0;

  // Sends the cells changed since the last flush.
  virtual void Flush() = 0;
  // Puts the terminal back as it was found for the shell: the shell's own screen with the
  // lines the program last wrote (its farewell, its error report) below its last line in
  // plain text, or, on the same screen, the prompt below the last line written. Safe to call
  // more than once.
  virtual void Restore() = 0;
  // Puts the terminal back for the sibling program, which goes on from the last frame: that
  // frame drawn on the normal screen, the cursor below its last line written.
  virtual void HandOver() = 0;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_TERMINAL_H_
