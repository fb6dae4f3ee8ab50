// A recording of the real terminal session in the asciicast v2 format, for a bug report or a
// demonstration: `asciinema play FILE.cast` and the web player show it in the PC's colours.
// A header line (the 80 x 25 screen, the time, TERM, and the PC's 16 colours as the theme, so
// that a recording in 16 colours plays in the PC's colours whatever the player's own), then
// one line an event: every byte sent to the terminal as "o", every key as the program read it
// as "i" (under its name: "Enter", "F5", "a"), and every size of the terminal that differs
// from the one before as "r" ("COLUMNSxROWS").
//
// The recording is bounded: once it holds kMostRecordedBytes it stops, whole lines only, and
// says so after the end. What the terminal is sent is written at once, with the keys and
// resizes before it, so that a run that ends any way at all leaves a recording up to the last
// screen it showed.
#ifndef WORDVIEW_PLATFORM_TERMINAL_SESSION_RECORDER_H_
#define WORDVIEW_PLATFORM_TERMINAL_SESSION_RECORDER_H_

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/terminal.h"
#include "platform/unix/unix_fd.h"

namespace wordview {

inline constexpr std::size_t kMostRecordedBytes = std::size_t{64} << 20;

class SessionRecorder : public TerminalObserver {
 public:
  // Creates (or empties) the file at `path` and writes the header with `term` as TERM. Returns
  // null with a one-line message in `error` when the file cannot be written; nothing is
  // created through a link that points nowhere.
  static std::unique_ptr<SessionRecorder> Open(const std::string& path, std::string_view term,
                                               std::string& error,
                                               std::size_t mostBytes = kMostRecordedBytes);
  ~SessionRecorder() override { WritePending(); }
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void Resized(int columns, int rows) override;
  void Sent(std::string_view bytes) override;
  void KeyRead(std::string_view key) override;

  // A line for standard error after the end, or "": that the recording stopped at its size,
  // or that a write to it failed.
  std::string AfterwardsNote() const;

 private:
  SessionRecorder(UnixFd fd, std::string path, std::size_t mostBytes);
  // Adds one event line, [seconds, "kind", "data"], to what is to be written, or stops the
  // recording when it would pass its size.
  void Event(std::string_view kind, std::string_view data);
  // Adds the header line.
  void Add(const std::string& line);
  // Writes what was added, or notes the failure.
  void WritePending();

  UnixFd fd_;
  std::string path_;
  std::size_t mostBytes_;
  std::size_t written_ = 0;  // with what is pending
  std::string pending_;
  std::chrono::steady_clock::time_point start_;
  int columns_ = 0;
  int rows_ = 0;
  bool full_ = false;
  int failure_ = 0;  // errno of a failed write
};

// `bytes` as the inside of a JSON string: UTF-8 as it is, control codes, quotes and
// backslashes escaped, and each byte that is not part of well-formed UTF-8 as the Latin-1
// character of its value (the terminal of a Latin-1 locale shows it so).
std::string JsonStringBody(std::string_view bytes);
// The same, appended to `out`.
void AppendJsonStringBody(std::string& out, std::string_view bytes);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_SESSION_RECORDER_H_
