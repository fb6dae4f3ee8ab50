// Text from outside (a file name, a word of a package, the value of an option or a variable)
// made safe to write on a terminal: every message the program and its tools write on
// standard output or standard error goes through here, so that no control code and no
// malformed character from a file or a variable can retitle a window, clear a screen or
// reach the shell behind the program.
#ifndef WORDVIEW_PLATFORM_TERMINAL_SAFE_TEXT_H_
#define WORDVIEW_PLATFORM_TERMINAL_SAFE_TEXT_H_

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace wordview {

// `text` with every control code (C0, DEL, and the C1 codes U+0080 to U+009F) and every byte
// that is not part of well-formed UTF-8 written as "\xHH", its value in hexadecimal; printable
// UTF-8 passes unchanged. A line end is kept as the end of a line when `keepLineEnds` is set
// (a message of several lines), and escaped like any control otherwise (a quoted value).
std::string TerminalSafeText(std::string_view text, bool keepLineEnds = false);

// Puts TerminalSafeText between a stream and where it writes for as long as it lives: what
// is written is passed on line by line (and the rest when it is flushed or ends), so that a
// character split between two writes is still seen whole. A write that fails is kept, so
// that a tool whose standard output went nowhere (a full disk under a redirection) says so
// instead of ending as if it had written all.
class TerminalSafeStream {
 public:
  // What passes: the text made safe, or the bytes as they are (a file format a tool writes on
  // standard output, which only needs its write failures seen).
  enum class Pass { kSafe, kAsIs };

  explicit TerminalSafeStream(std::ostream& stream, Pass pass = Pass::kSafe);
  ~TerminalSafeStream();

  // Passes on all that is held: 0 when every byte went out, else the system's reason
  // (errno) for the first write that failed.
  int Finish();
  TerminalSafeStream(const TerminalSafeStream&) = delete;
  TerminalSafeStream& operator=(const TerminalSafeStream&) = delete;

 private:
  class Filter;
  std::ostream& stream_;
  std::streambuf* original_;
  std::unique_ptr<Filter> filter_;
};

// A tool's exit code once its standard output is finished: `code` as the run gave it, or
// `failed` (the tool's code for a file it cannot write) with "PROGRAM: cannot write the
// standard output: REASON" on `err` when the run went well but `writeError` (what Finish
// gave) says its output did not all go out.
int ExitAfterOutput(const char* program, int code, int writeError, std::ostream& err,
                    int failed = 1);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_SAFE_TEXT_H_
