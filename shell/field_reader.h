// The rules by which string and number fields are taken from the package's sequential text
// files (RODARIZA.DAT, INIT.DAT and the word files): comma- and line-separated fields, double
// quotes, byte 26 or the physical end as the end of the data, the 255-byte field limit, and
// numbers in decimal, &H hexadecimal or &O octal rounded to 16-bit integers.
//
// The reader works on bytes held in memory, so the loaders, the companion tools and the fuzz
// targets all read files through the same code.
#ifndef WORDVIEW_SHELL_FIELD_READER_H_
#define WORDVIEW_SHELL_FIELD_READER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/error_codes.h"

namespace wordview {

// The most bytes one field takes; the bytes after them start the next field.
inline constexpr std::size_t kMaxFieldBytes = 255;

// A field could not be read: code 62 (input past end) or 6 (overflow). The loaders turn it
// into a ProgramError with the step number of their own place.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(int code)
      : std::runtime_error(code == kErrorOverflow ? "overflow" : "input past end"), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Where and why the reading of a sequential file stopped before the reader was done with it:
// the error code (kErrorInputPastEnd, kErrorOverflow), the field that could not be read, 1-based
// (counted from the start of the file, or from the start of its entry in a word file; 0 when no
// field is at fault, as for a word file with too many entries), and the byte offset where that
// field, or that entry, begins.
struct FileStop {
  int code = 0;
  int field = 0;
  std::size_t place = 0;
  friend bool operator==(const FileStop&, const FileStop&) = default;
};

class SequentialFieldReader {
 public:
  // Reads `bytes` where they lie, without a copy.
  // REQUIRES: the bytes outlive the reader.
  explicit SequentialFieldReader(std::string_view bytes);
  // A temporary would be gone before the first field is read.
  explicit SequentialFieldReader(std::string&&) = delete;

  // True when no data is left: no byte at all, or the next byte is 26.
  bool AtEnd() const { return position_ >= end_; }

  // Reads one string field. Raises FieldError(62) when no data is left.
  //
  // Nearly every string field is a run of bytes up to a comma without a blank or a tab before
  // it, and without a quote, a line end or a zero byte in it: taken here in one piece, trimmed
  // of the blanks after it. Anything else takes ReadOtherString from the same position.
  [[gnu::always_inline]] std::string ReadString() {
    const std::size_t start = position_;
    if (start >= end_ || bytes_[start] == ' ' || bytes_[start] == '\t' || bytes_[start] == '"') {
      return ReadOtherString();
    }
    std::size_t at = start;
    const std::size_t limit = std::min(end_, start + kMaxFieldBytes - 1);
    while (at < limit && bytes_[at] != ',' && bytes_[at] != '\r' && bytes_[at] != '\n' &&
           bytes_[at] != '\0') {
      ++at;
    }
    if (at >= end_ || bytes_[at] != ',') return ReadOtherString();
    std::size_t last = at;
    while (last > start && bytes_[last - 1] == ' ') --last;
    position_ = at + 1;
    return std::string(bytes_.substr(start, last - start));
  }

  // Reads one number field as a 16-bit integer. Raises FieldError(62) when no data is left and
  // FieldError(6) when the value lies outside -32768..32767.
  //
  // Nearly every number in the package's files is a few plain digits ending at a comma, a line
  // end or the end of the data; those are read here, in the caller's loop, in one pass.
  // Anything else (blanks before it, a space, a point, an exponent, &H, a sign other than
  // minus, long digit runs, no data left) takes ReadOtherNumber from the same position.
  [[gnu::always_inline]] int16_t ReadNumber() {
    std::size_t at = position_;
    if (at >= end_) return ReadOtherNumber();
    const bool negative = bytes_[at] == '-';
    if (negative) ++at;
    const std::size_t firstDigit = at;
    long value = 0;
    while (at < end_ && at - firstDigit < 9 && bytes_[at] >= '0' && bytes_[at] <= '9') {
      value = value * 10 + (bytes_[at] - '0');
      ++at;
    }
    if (at == firstDigit || (at < end_ && bytes_[at] != ',' && bytes_[at] != '\r')) {
      return ReadOtherNumber();
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) throw FieldError(kErrorOverflow);
    position_ = at;
    if (at < end_) {
      ++position_;
      if (bytes_[at] == '\r') ConsumeLineFeedAfterLineEnd();
    }
    return static_cast<int16_t>(value);
  }

  // Byte offset of the next byte to be read (for the tools' reports).
  std::size_t position() const { return position_; }

 private:
  // A string field that ReadString does not take in one piece, from the blanks before it.
  [[gnu::noinline]] std::string ReadOtherString();
  // A number field that ReadNumber does not read in its one pass, from the blanks before it.
  [[gnu::noinline]] int16_t ReadOtherNumber();
  // A number field that is not a few plain digits ending at a separator.
  [[gnu::noinline]] int16_t ReadGeneralNumber();
  // After a quoted string or a number that ended at a space: one comma or one line end.
  void ConsumeSeparator();
  // The byte 10 of a 13, 10 pair whose 13 ended a field.
  void ConsumeLineFeedAfterLineEnd() {
    if (position_ < end_ && bytes_[position_] == '\n') ++position_;
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;  // the first byte 26, or the size
};

}  // namespace wordview

#endif  // WORDVIEW_SHELL_FIELD_READER_H_
