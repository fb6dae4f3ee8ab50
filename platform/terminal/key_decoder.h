// Turns the bytes a terminal sends into the PC's keys: one byte for an ordinary key, code 0
// and the scan code for an extended one. Escape sequences go through the key table; typed
// characters (UTF-8, or one byte each in a terminal of another character set such as
// Latin-1) become their codes in the package's code page (437 unless another is chosen), and
// a character the code page lacks is dropped like an unknown key; an unknown sequence is
// dropped whole.
//
// Over a slow link (ssh, a serial line) the bytes of one key can arrive apart. An escape
// sequence (ESC [ or ESC O and what follows) waits up to half a second between its bytes, so
// that it is read as its key or dropped whole: its tail never arrives as ordinary keys. When
// a sequence waited longer and is dropped unfinished, the parameter and final bytes that come
// next, within another half second, are the rest of it and are dropped with it. A lone Escape
// is a key of its own after a short delay, longer than the pauses a terminal leaves inside the
// first bytes of a key; the tail of a sequence that was split right after its ESC, coming soon
// after that Escape was delivered, is dropped whole.
//
// The decoder keeps a bounded number of keys: type-ahead beyond that is dropped as it
// comes, as the PC's keyboard buffer does, so no amount of typing or pasting grows memory.
#ifndef WORDVIEW_PLATFORM_TERMINAL_KEY_DECODER_H_
#define WORDVIEW_PLATFORM_TERMINAL_KEY_DECODER_H_

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"

namespace wordview {

class KeyDecoder {
 public:
  using Time = std::chrono::steady_clock::time_point;

  // How long a lone Escape waits for the rest of a key before it is a key of its own.
  static constexpr std::chrono::milliseconds kEscapeDelay{100};
  // How long the bytes of an unfinished sequence or character may be apart.
  static constexpr std::chrono::milliseconds kSequencePause{500};
  // The most keys kept waiting; more are dropped as they come.
  static constexpr std::size_t kMostKeysWaiting = 4096;

  // A key sequence a terminal's description names: the bytes it sends, ESC first, and the
  // PC scan code of its key.
  struct DescribedKey {
    std::string sequence;
    int scanCode = 0;
  };

  // `described` are the sequences of the terminal's own description, taken before the
  // built-in table of xterm-compatible terminals and the Linux console. Typed characters
  // become their codes in `codePage`; the terminal sends them in `codeset` (a name iconv
  // knows, as nl_langinfo(CODESET) gives it).
  explicit KeyDecoder(std::vector<DescribedKey> described = {}, CodePage codePage = CodePage(),
                      std::string_view codeset = "UTF-8");

  // Takes bytes that have arrived at `now`, in pieces of any size.
  void Feed(std::string_view bytes, Time now);

  // When something unfinished must be decided though no byte comes: the end of a lone
  // Escape's short delay, or of the pause inside a sequence. Nothing when nothing waits.
  std::optional<Time> Deadline() const;

  // Until when the rest of a key may still come that the decoder would take as part of a key
  // it has decided on already (the tail of a dropped sequence, or of one split after its ESC):
  // a program that ends should wait for it that long, so that it never reaches the shell.
  // Nothing when no such rest is due.
  std::optional<Time> RestDueUntil() const;

  // Decides what waited past its deadline by `now`: a lone Escape becomes code 27 (ESC O the
  // Alt key of 'o'); anything else unfinished is dropped.
  void Expire(Time now);

  // The next complete key, in the order typed.
  std::optional<std::string> Next();
  bool HasKey() const { return waiting_ > 0; }
  // Drops every complete key waiting, as that many calls of Next would; `dropped`, when set,
  // is given each of them first, in the order typed.
  void DropWaiting(const std::function<void(std::string_view)>& dropped = {});
  // The bytes that came after the ones fed were dropped unread (a flood of keys typed
  // ahead, dropped where the terminal holds it): what waits unfinished here goes with them,
  // and the bytes that come next begin a key of their own.
  void DroppedUnread();

 private:
  // Decodes as much of the pending bytes as is complete.
  void Decode();
  // Returns how many pending bytes from `at` form the next unit, 0 when it is unfinished;
  // `key` is set when the unit is a key (otherwise it is dropped).
  std::size_t TakeEscape(std::size_t at, std::optional<std::string>& key);
  std::size_t TakeUtf8(std::size_t at, std::optional<std::string>& key) const;
  // The key of a typed character, or nothing when the code page lacks it.
  std::optional<std::string> TypedCharacter(char32_t character) const;
  void Keep(std::string_view key);

  std::vector<DescribedKey> described_;
  CodePage codePage_;
  // Outside UTF-8: the code page's code of each byte 128 to 255 the terminal sends, 0 for a
  // byte whose character the code page lacks.
  std::optional<std::array<std::uint8_t, 128>> singleByteCodes_;
  std::string pending_;
  Time lastByteAt_{};
  // Set while the rest of an over-long sequence is being dropped, up to its final byte.
  bool discarding_ = false;
  // Until when a '[' or 'O' begins the tail of a sequence whose ESC was taken as a lone
  // Escape; set when that Escape is delivered.
  std::optional<Time> tailAfterEscapeUntil_;
  // The pending sequence is such a tail (its ESC, already delivered, stands in front of it
  // again): whatever it decodes to is dropped.
  bool tailOfDeliveredEscape_ = false;
  // Until when parameter and final bytes are the rest of an unfinished sequence that was
  // dropped; set when it is dropped.
  std::optional<Time> tailOfDroppedUntil_;
  // The keys waiting, in a ring that never grows: one or two bytes each.
  struct WaitingKey {
    char codes[2];
    std::uint8_t length;
  };
  std::array<WaitingKey, kMostKeysWaiting> keys_{};
  std::size_t firstKey_ = 0;
  std::size_t waiting_ = 0;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_KEY_DECODER_H_
