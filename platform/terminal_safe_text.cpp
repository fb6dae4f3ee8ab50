#include "platform/terminal_safe_text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/printable_ascii.h"

namespace wordview {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

// The length of the well-formed UTF-8 character at the start of `text` (shortest form, no
// surrogates, at most U+10FFFF), or 0 when it does not begin with one.
std::size_t CharacterLength(std::string_view text, char32_t& codePoint) {
  auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80   ? 1
                       : lead < 0xC2 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF5 ? 4
                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  codePoint = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (overlong || surrogate || codePoint > 0x10FFFF) return 0;
  return length;
}

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// The end of the stretch of `text` from `at` that passes unchanged: printable ASCII, line
// ends when they are kept, and well-formed characters that are not controls.
std::size_t UnchangedEnd(std::string_view text, std::size_t at, bool keepLineEnds) {
  while (at < text.size()) {
    // Printable ASCII, most of any text, is passed over a run at a time.
    const std::size_t run = PrintableAsciiEnd(text, at);
    if (run > at) {
      at = run;
      continue;
    }
    if (keepLineEnds && text[at] == '\n') {
      ++at;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = CharacterLength(text.substr(at), codePoint);
    if (length == 0 || IsControl(codePoint)) break;
    at += length;
  }
  return at;
}

// Appends the escaped form of what stands at `at` (not passed unchanged) and returns the place
// after it: a malformed character is escaped byte by byte; so is a control, whole.
std::size_t AppendEscapedCharacter(std::string& out, std::string_view text, std::size_t at) {
  char32_t codePoint = 0;
  const std::size_t length = CharacterLength(text.substr(at), codePoint);
  const std::size_t bytes = length == 0 ? 1 : length;
  for (std::size_t i = 0; i < bytes; ++i)
    AppendEscaped(out, static_cast<unsigned char>(text[at + i]));
  return at + bytes;
}

}  // namespace

std::string TerminalSafeText(std::string_view text, bool keepLineEnds) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = UnchangedEnd(text, at, keepLineEnds);
    out.append(text, at, end - at);
    at = end < text.size() ? AppendEscapedCharacter(out, text, end) : end;
  }
  return out;
}

// Holds what is written up to each line end and passes it on, made safe unless told not to.
class TerminalSafeStream::Filter : public std::streambuf {
 public:
  Filter(std::streambuf* target, Pass pass) : target_(target), pass_(pass) {}
  ~Filter() override { PassOn(true); }

  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') PassOn(false);
    return c;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    std::string_view text(bytes, static_cast<std::size_t>(count));
    const std::size_t end = text.rfind('\n');
    if (pending_.empty() && end != std::string_view::npos) {
      // Whole lines with nothing held before them go on without being copied first.
      Write(text.substr(0, end + 1));
      pending_ = text.substr(end + 1);
      Flush();
      return count;
    }
    pending_ += text;
    if (end != std::string_view::npos) PassOn(false);
    return count;
  }
  int sync() override {
    PassOn(true);
    return error_ == 0 ? 0 : -1;
  }

 private:
  // Passes on the whole lines held, or with `everything` all that is held.
  void PassOn(bool everything) {
    std::size_t end = pending_.rfind('\n');
    std::size_t whole = everything ? pending_.size() : end == std::string::npos ? 0 : end + 1;
    if (whole == 0) {
      if (everything) Flush();
      return;
    }
    Write(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    Flush();
  }

  // Writes `text` made safe (or as it is), what passes unchanged straight from where it
  // stands.
  void Write(std::string_view text) {
    if (pass_ == Pass::kAsIs) {
      Put(text);
      return;
    }
    std::string escaped;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = UnchangedEnd(text, at, true);
      Put(text.substr(at, end - at));
      if (end == text.size()) break;
      escaped.clear();
      at = AppendEscapedCharacter(escaped, text, end);
      Put(escaped);
    }
  }

  // The bytes handed on; a write that takes fewer is kept as the first failure.
  void Put(std::string_view bytes) {
    const auto size = static_cast<std::streamsize>(bytes.size());
    errno = 0;
    if (target_->sputn(bytes.data(), size) != size) Failed();
  }
  void Flush() {
    errno = 0;
    if (target_->pubsync() != 0) Failed();
  }
  void Failed() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  }

  std::streambuf* target_;
  Pass pass_;
  std::string pending_;
  int error_ = 0;  // the reason the first failed write gave
};

TerminalSafeStream::TerminalSafeStream(std::ostream& stream, Pass pass)
    : stream_(stream),
      original_(stream.rdbuf()),
      filter_(std::make_unique<Filter>(original_, pass)) {
  stream_.rdbuf(filter_.get());
}

TerminalSafeStream::~TerminalSafeStream() {
  stream_.flush();
  stream_.rdbuf(original_);
}

int TerminalSafeStream::Finish() {
  stream_.flush();
  return filter_->error();
}

int ExitAfterOutput(const char* program, int code, int writeError, std::ostream& err, int failed) {
  if (code != 0 || writeError == 0) return code;
  err << program << ": cannot write the standard output: " << std::strerror(writeError) << '\n';
  return failed;
}

}  // namespace wordview
