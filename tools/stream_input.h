// An input a tool reads a part at a time, from standard input or a file named on its command
// line, held to a bound: an input that never ends (/dev/zero, a pipe that keeps coming, a
// file that keeps growing) is refused once it passes the bound instead of filling the memory
// or keeping the tool at work for ever.
#ifndef WORDVIEW_TOOLS_STREAM_INPUT_H_
#define WORDVIEW_TOOLS_STREAM_INPUT_H_

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

#include "platform/unix/unix_fd.h"

namespace wordview::tools {

class StreamInput {
 public:
  // What Read gives when the rest cannot be read, or would pass the bound.
  static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

  // `input` (standard input), named `name` in the messages; more than `limit` bytes are
  // refused as "NAME is larger than N MiB, BEYOND".
  StreamInput(std::istream& input, std::string name, std::size_t limit, std::string beyond);
  // The same for a file opened to be read a part at a time.
  StreamInput(UnixFd file, std::string name, std::size_t limit, std::string beyond);

  // Up to `size` bytes into `buffer`: how many, 0 at the end, or kFailed (and failure()
  // says why).
  std::size_t Read(char* buffer, std::size_t size);
  // What is left of the input, whole; nothing when Read failed.
  std::optional<std::string> ReadAll();
  // Why Read failed, for the tool's message after "PROGRAM: "; empty while it has not.
  const std::string& failure() const { return failure_; }

 private:
  std::size_t Fail(std::string why);

  std::istream* input_ = nullptr;
  UnixFd file_;
  std::string name_;
  std::size_t limit_;
  std::string beyond_;
  std::size_t taken_ = 0;
  std::string failure_;
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_STREAM_INPUT_H_
