#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cctype>

#include "platform/platform.h"
#include "platform/terminal/key_table.h"

namespace wordview {

namespace {

constexpr char kEscape = 27;
// Longer than any key a terminal sends; a longer sequence is garbage and is dropped.
constexpr std::size_t kLongestSequence = 32;

bool IsParameterOrIntermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x3F;
}
bool IsFinal(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, Time now) {
  if (bytes.empty()) return;
  // A '[' or 'O' soon after a lone Escape was delivered is the rest of a sequence split right
  // after its ESC: it is decoded as that sequence and dropped.
  if (tailAfterEscapeUntil_ && now <= *tailAfterEscapeUntil_ && pending_.empty() && !discarding_ &&
      (bytes[0] == '[' || bytes[0] == 'O')) {
    pending_.push_back(kEscape);
    tailOfDeliveredEscape_ = true;
  }
  // Parameter or final bytes soon after an unfinished sequence was dropped are its rest,
  // dropped up to its final byte.
  if (tailOfDroppedUntil_ && now <= *tailOfDroppedUntil_ && pending_.empty() && !discarding_ &&
      (IsParameterOrIntermediate(static_cast<unsigned char>(bytes[0])) ||
       IsFinal(static_cast<unsigned char>(bytes[0])))) {
    discarding_ = true;
  }
  tailAfterEscapeUntil_.reset();
  tailOfDroppedUntil_.reset();
  pending_ += bytes;
  lastByteAt_ = now;
  Decode();
}

std::optional<KeyDecoder::Time> KeyDecoder::Deadline() const {
  if (pending_.empty() && !discarding_) return std::nullopt;
  bool loneEscape = pending_.size() == 1 && pending_[0] == kEscape;
  return lastByteAt_ + (loneEscape ? kEscapeDelay : kSequencePause);
}

std::optional<KeyDecoder::Time> KeyDecoder::RestDueUntil() const {
  if (std::optional<Time> deadline = Deadline()) return *deadline + kSequencePause;
  if (tailAfterEscapeUntil_) return tailAfterEscapeUntil_;
  return tailOfDroppedUntil_;
}

void KeyDecoder::Expire(Time now) {
  std::optional<Time> deadline = Deadline();
  if (!deadline || now < *deadline) return;
  discarding_ = false;
  if (pending_.size() == 1 && pending_[0] == kEscape) {
    Keep(std::string(1, kEscape));
    tailAfterEscapeUntil_ = now + kSequencePause;
  } else if (pending_.size() == 2 && pending_[0] == kEscape && tailOfDeliveredEscape_) {
    Keep(std::string(1, pending_[1]));  // Escape and then this key, typed apart
  } else if (pending_ == "\x1bO") {
    Keep(ExtendedKey(*AltScanCode('o')));
  } else if (pending_.size() >= 2 && pending_[0] == kEscape) {
    // An escape sequence cut short by the pause is dropped; what follows it at once is its
    // rest.
    tailOfDroppedUntil_ = *deadline + kSequencePause;
  }
  pending_.clear();
  tailOfDeliveredEscape_ = false;
}

std::optional<std::string> KeyDecoder::Next() {
  if (waiting_ == 0) return std::nullopt;
  const WaitingKey& key = keys_[firstKey_];
  firstKey_ = (firstKey_ + 1) % kMostKeysWaiting;
  --waiting_;
  return std::string(key.codes, key.length);
}

void KeyDecoder::DropWaiting(const std::function<void(std::string_view)>& dropped) {
  if (dropped) {
    for (std::size_t i = 0; i < waiting_; ++i) {
      const WaitingKey& key = keys_[(firstKey_ + i) % kMostKeysWaiting];
      dropped(std::string_view(key.codes, key.length));
    }
  }
  waiting_ = 0;
}

void KeyDecoder::DroppedUnread() {
  pending_.clear();
  discarding_ = false;
  tailOfDeliveredEscape_ = false;
  tailAfterEscapeUntil_.reset();
  tailOfDroppedUntil_.reset();
}

void KeyDecoder::Keep(std::string_view key) {
  if (waiting_ == kMostKeysWaiting) return;
  WaitingKey& slot = keys_[(firstKey_ + waiting_) % kMostKeysWaiting];
  // A key is one byte, or two for an extended one.
  slot.codes[0] = key[0];
  slot.codes[1] = key.size() > 1 ? key[1] : '\0';
  slot.length = key.size() > 1 ? 2 : 1;
  ++waiting_;
}

KeyDecoder::KeyDecoder(std::vector<DescribedKey> described, CodePage codePage,
                       std::string_view codeset)
    : described_(std::move(described)), codePage_(std::move(codePage)) {
  std::string name(codeset);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "UTF-8" || name == "UTF8") return;
  // One byte is one character: each byte above 127 is looked up once, through the C
  // library's converter of the terminal's character set (none in the C locale: then every
  // such byte is dropped).
  std::array<std::uint8_t, 128>& codes = singleByteCodes_.emplace();
  codes.fill(0);
  std::string error;
  std::optional<std::array<char32_t, 128>> characters = SingleByteUpperHalf(name, error);
  if (!characters) return;
  for (std::size_t i = 0; i < characters->size(); ++i) {
    if (auto key = TypedCharacter((*characters)[i]))
      codes[i] = static_cast<std::uint8_t>((*key)[0]);
  }
}

std::optional<std::string> KeyDecoder::TypedCharacter(char32_t character) const {
  // Only the code page's own characters, codes 128 to 255, are typed this way: a character
  // that is the PC's glyph of a control code (the smiley of code 1, the arrow of code 27) would
  // otherwise act as that control key (Ctrl+A, Escape).
  int code = codePage_.CodeOf(character);
  if (code < 128) return std::nullopt;
  return std::string(1, static_cast<char>(code));
}

void KeyDecoder::Decode() {
  std::size_t at = 0;
  while (at < pending_.size()) {
    auto first = static_cast<unsigned char>(pending_[at]);
    if (discarding_) {
      if (IsParameterOrIntermediate(first) || IsFinal(first)) ++at;
      if (!IsParameterOrIntermediate(first)) discarding_ = false;
      continue;
    }
    // The common case, an ordinary key of one byte, goes straight into the ring.
    if (first > 0 && first < 127 && first != kEscape) {
      if (!tailOfDeliveredEscape_) Keep(std::string_view(&pending_[at], 1));
      tailOfDeliveredEscape_ = false;
      ++at;
      continue;
    }
    std::optional<std::string> key;
    std::size_t used = 1;
    if (first == kEscape) {
      used = TakeEscape(at, key);
    } else if (first >= 0x80 && singleByteCodes_) {
      if (std::uint8_t code = (*singleByteCodes_)[first - 0x80]; code != 0) {
        key = std::string(1, static_cast<char>(code));
      }
    } else if (first >= 0x80) {
      used = TakeUtf8(at, key);
    } else if (first == 127) {
      key = "\b";  // the erase key, whichever byte the terminal sends for it
    } else {
      key = ExtendedKey(3);  // Ctrl+@, as the PC gives it
    }
    if (used == 0) break;  // unfinished: wait for more bytes or for Expire
    if (key && !tailOfDeliveredEscape_) Keep(*key);
    tailOfDeliveredEscape_ = false;
    at += used;
  }
  pending_.erase(0, at);
}

std::size_t KeyDecoder::TakeEscape(std::size_t at, std::optional<std::string>& key) {
  std::string_view pending = std::string_view(pending_).substr(at);
  if (pending.size() < 2) return 0;
  bool describedOneMayFollow = false;
  for (const DescribedKey& described : described_) {
    std::string_view sequence = described.sequence;
    if (pending.starts_with(sequence)) {
      key = ExtendedKey(described.scanCode);
      return sequence.size();
    }
    if (sequence.starts_with(pending)) describedOneMayFollow = true;
  }
  if (describedOneMayFollow) return 0;
  auto second = static_cast<unsigned char>(pending[1]);
  if (second == '[' || second == 'O') {
    std::size_t i = 2;
    // The Linux console's F1-F5: ESC [ [ letter.
    if (second == '[' && pending.size() > 2 && pending[2] == '[') {
      if (pending.size() < 4) return 0;
      key.reset();
      if (auto code = ScanCodeOfSequence(pending.substr(1, 3))) {
        key = ExtendedKey(*code);
      }
      return 4;
    }
    for (; i < pending.size(); ++i) {
      auto c = static_cast<unsigned char>(pending[i]);
      // rxvt ends a Shift+key sequence with '$', which is otherwise an intermediate byte:
      // "CSI n $" is complete when only digits stand between the bracket and the '$'.
      bool rxvtShifted = c == '$' && second == '[' && i > 2 &&
                         std::all_of(pending.begin() + 2, pending.begin() + i,
                                     [](char d) { return d >= '0' && d <= '9'; });
      if (IsFinal(c) || rxvtShifted) {
        if (auto code = ScanCodeOfSequence(pending.substr(1, i))) {
          key = ExtendedKey(*code);
        }
        return i + 1;
      }
      // A byte that cannot be part of a sequence ends it: what came before is dropped and
      // the byte is decoded on its own.
      if (!IsParameterOrIntermediate(c)) return i;
      if (i >= kLongestSequence) {
        discarding_ = true;
        return i;
      }
    }
    return 0;
  }
  std::optional<int> alt = AltScanCode(static_cast<char>(second));
  if ((second >= 0x20 && second < 0x7F) || alt) {
    // Alt with a character, or with the erase key, Enter or Tab.
    if (alt) key = ExtendedKey(*alt);
    return 2;
  }
  // Escape followed by another control or a second Escape: the first was a key of its own.
  key = std::string(1, kEscape);
  return 1;
}

std::size_t KeyDecoder::TakeUtf8(std::size_t at, std::optional<std::string>& key) const {
  std::string_view pending = std::string_view(pending_).substr(at);
  auto lead = static_cast<unsigned char>(pending[0]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return 1;  // not a lead byte: dropped
  char32_t codePoint = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= pending.size()) return 0;
    auto c = static_cast<unsigned char>(pending[i]);
    if ((c & 0xC0) != 0x80) return i;  // broken character: dropped, the byte decoded anew
    codePoint = (codePoint << 6) | (c & 0x3F);
  }
  key = TypedCharacter(codePoint);
  return length;
}

}  // namespace wordview
