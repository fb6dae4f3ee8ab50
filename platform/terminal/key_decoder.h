// Turns the bytes a terminal sends into the PC's keys: one byte for an ordinary key, code 0
// and the scan code for an extended one. Escape sequences go through the key table; UTF-8
// characters become their code page 437 codes; an unknown sequence is dropped whole.
#ifndef WORDVIEW_PLATFORM_TERMINAL_KEY_DECODER_H_
#define WORDVIEW_PLATFORM_TERMINAL_KEY_DECODER_H_

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace wordview {

class KeyDecoder {
 public:
  // Takes bytes as they arrive, in pieces of any size.
  void Feed(std::string_view bytes);

  // True while the bytes so far are the start of something that may go on: a lone Escape,
  // an unfinished escape sequence or UTF-8 character. The caller waits a moment for more
  // bytes and then calls Expire.
  bool Pending() const { return !pending_.empty() || discarding_; }

  // No more bytes came: a lone Escape becomes code 27 (ESC O the Alt key of 'o'), anything
  // unfinished is dropped.
  void Expire();

  // The next complete key, in the order typed.
  std::optional<std::string> Next();

 private:
  // Decodes as much of the pending bytes as is complete.
  void Decode();
  // Returns how many pending bytes form the next unit, 0 when it is unfinished; `key` is set
  // when the unit is a key (otherwise it is dropped).
  std::size_t TakeEscape(std::optional<std::string>& key);
  std::size_t TakeUtf8(std::optional<std::string>& key) const;

  std::string pending_;
  // Set while the rest of an over-long sequence is being dropped, up to its final byte.
  bool discarding_ = false;
  std::deque<std::string> keys_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_KEY_DECODER_H_
