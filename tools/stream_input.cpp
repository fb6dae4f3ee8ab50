/*
 * Reads a stream or a descriptor through one Read, which adds up what came in taken_; ReadAll
 * loops over it in parts of 64 KiB. The failure's text is also the state: while failure_ is not
 * empty, Read gives kFailed without touching the input again.
 */
#include "tools/stream_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace wordview::tools {

StreamInput::StreamInput(std::istream& input, std::string name, std::size_t limit,
                         std::string beyond)
    : input_(&input), name_(std::move(name)), limit_(limit), beyond_(std::move(beyond)) {}

StreamInput::StreamInput(UnixFd file, std::string name, std::size_t limit, std::string beyond)
    : file_(std::move(file)), name_(std::move(name)), limit_(limit), beyond_(std::move(beyond)) {}

std::size_t StreamInput::Fail(std::string why) {
  failure_ = std::move(why);
  return kFailed;
}

std::size_t StreamInput::Read(char* buffer, std::size_t size) {
  if (!failure_.empty()) return kFailed;
  // One byte past the bound is asked for, so that an input of exactly the bound is taken.
  size = std::min(size, limit_ - taken_ + 1);
  std::size_t got = 0;
  if (input_ != nullptr) {
    input_->read(buffer, static_cast<std::streamsize>(size));
    // The end of the input sets eofbit and failbit but not badbit, so a short last part passes and
    // gcount gives its length.
    if (input_->bad()) return Fail("cannot read " + name_);
    got = static_cast<std::size_t>(input_->gcount());
  } else {
    ssize_t read = 0;
    while ((read = ::read(file_.get(), buffer, size)) < 0 && errno == EINTR) {
    }
    if (read < 0) return Fail("cannot read " + name_ + ": " + std::strerror(errno));
    got = static_cast<std::size_t>(read);
  }
  // taken_ stays at or below limit_, so the subtraction cannot wrap. With all of a 1048576 byte
  // limit taken, size is 1: one more byte gives 1 > 0 and is refused.
  if (got > limit_ - taken_) {
    return Fail(name_ + " is larger than " + std::to_string(limit_ >> 20) + " MiB, " + beyond_);
  }
  taken_ += got;
  return got;
}

std::optional<std::string> StreamInput::ReadAll() {
  std::string whole;
  std::vector<char> buffer(std::size_t{64} << 10);
  for (std::size_t got; (got = Read(buffer.data(), buffer.size())) != 0;) {
    if (got == kFailed) return std::nullopt;
    whole.append(buffer.data(), got);
  }
  return whole;
}

}  // namespace wordview::tools
