#include "shell/field_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace wordview {
namespace {

constexpr char kEndOfData = 26;
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kTab = 9;

// A number's text may carry blanks anywhere; they do not count.
bool IsBlank(char c) {
  return c == ' ' || c == kTab || c == kLineFeed;
}

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Walks a number's text, stepping over blanks.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) { SkipBlanks(); }
  bool Done() const { return at_ >= text_.size(); }
  char Peek() const { return Done() ? '\0' : text_[at_]; }
  void Advance() {
    ++at_;
    SkipBlanks();
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

// Anything at or beyond this magnitude is out of range for every 16-bit target; keeping the
// running values below it keeps the arithmetic exact and free of overflow.
constexpr long kSaturated = 1L << 20;
constexpr std::size_t kKeptDigits = 40;

// The digits after &H, &O or & as a magnitude, saturated.
long RadixMagnitude(NumberScanner& scan, int radix) {
  long value = 0;
  while (!scan.Done()) {
    int digit = radix == 16 ? HexDigitValue(scan.Peek())
                            : (scan.Peek() >= '0' && scan.Peek() <= '7' ? scan.Peek() - '0' : -1);
    if (digit < 0) break;
    value = std::min(value * radix + digit, kSaturated);
    scan.Advance();
  }
  return value;
}

// The digits, point and exponent of a decimal number rounded to a whole magnitude, halves up,
// saturated. The rounding works on the decimal digits themselves, so 2.5 is exactly a half
// and 0.4999 never becomes 1.
long DecimalMagnitude(NumberScanner& scan) {
  std::string significant;  // digits from the first non-zero one
  long pointPosition = 0;   // how many of those digits stand before the decimal point
  bool seenPoint = false;
  while (!scan.Done()) {
    char c = scan.Peek();
    if (IsDecimalDigit(c)) {
      if (significant.empty() && c == '0') {
        if (seenPoint) --pointPosition;  // a zero between the point and the first digit
      } else {
        // Only the digits up to the first one after the point can matter, and a value that
        // fits has at most five before it, so a few dozen are plenty.
        if (significant.size() < kKeptDigits) significant.push_back(c);
        if (!seenPoint) ++pointPosition;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    scan.Advance();
  }

  long exponent = 0;
  char marker = Upper(scan.Peek());
  if (marker == 'E' || marker == 'D') {
    scan.Advance();
    bool negative = false;
    if (scan.Peek() == '+' || scan.Peek() == '-') {
      negative = scan.Peek() == '-';
      scan.Advance();
    }
    while (!scan.Done() && IsDecimalDigit(scan.Peek())) {
      exponent = std::min(exponent * 10 + (scan.Peek() - '0'), kSaturated);
      scan.Advance();
    }
    if (negative) exponent = -exponent;
  }

  if (significant.empty()) return 0;
  // The value is 0.<significant> x 10^integerDigits.
  long integerDigits = pointPosition + exponent;
  if (integerDigits > 6) return kSaturated;
  long magnitude = 0;
  for (long i = 0; i < integerDigits; ++i) {
    int digit = i < static_cast<long>(significant.size()) ? significant[i] - '0' : 0;
    magnitude = magnitude * 10 + digit;
  }
  if (integerDigits >= 0 && integerDigits < static_cast<long>(significant.size()) &&
      significant[integerDigits] >= '5') {
    ++magnitude;
  }
  return magnitude;
}

// The value of a number field's text, rounded half away from zero; FieldError 6 when it does
// not fit in 16 bits.
int16_t NumberValue(std::string_view text) {
  NumberScanner scan(text);
  bool negative = false;
  if (scan.Peek() == '+' || scan.Peek() == '-') {
    negative = scan.Peek() == '-';
    scan.Advance();
  }
  long magnitude = 0;
  if (scan.Peek() == '&') {
    scan.Advance();
    char kind = Upper(scan.Peek());
    if (kind == 'H') {
      scan.Advance();
      magnitude = RadixMagnitude(scan, 16);
    } else {
      if (kind == 'O') scan.Advance();
      magnitude = RadixMagnitude(scan, 8);
    }
  } else {
    magnitude = DecimalMagnitude(scan);
  }
  long value = negative ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) throw FieldError(kErrorOverflow);
  return static_cast<int16_t>(value);
}

}  // namespace

SequentialFieldReader::SequentialFieldReader(std::string_view bytes) : bytes_(bytes) {
  end_ = std::min(bytes_.find(kEndOfData), bytes_.size());
}

std::string SequentialFieldReader::ReadOtherString() {
  while (position_ < end_ && bytes_[position_] == ' ') ++position_;
  if (AtEnd()) throw FieldError(kErrorInputPastEnd);

  std::string value;
  if (bytes_[position_] == kQuote) {
    ++position_;
    while (position_ < end_ && value.size() < kMaxFieldBytes) {
      char c = bytes_[position_++];
      if (c == kQuote) {
        while (position_ < end_ && bytes_[position_] == ' ') ++position_;
        ConsumeSeparator();
        return value;
      }
      if (c != '\0') value.push_back(c);
    }
    return value;  // the end of the data, or the limit, ended the value
  }

  // Nearly every unquoted field is a run of bytes up to a comma without a line end or a zero
  // byte in it: taken in one piece, trimmed as below.
  {
    std::size_t at = position_;
    const std::size_t limit = std::min(end_, position_ + kMaxFieldBytes - 1);
    while (at < limit && bytes_[at] != kComma && bytes_[at] != kCarriageReturn &&
           bytes_[at] != kLineFeed && bytes_[at] != '\0') {
      ++at;
    }
    if (at < end_ && bytes_[at] == kComma) {
      // Trimmed as below: blanks and tabs before it (the run holds no line feed), blanks after.
      std::size_t first = position_;
      while (first < at && (bytes_[first] == ' ' || bytes_[first] == kTab)) ++first;
      std::size_t last = at;
      while (last > first && bytes_[last - 1] == ' ') --last;
      position_ = at + 1;
      return std::string(bytes_.substr(first, last - first));
    }
  }

  bool afterDroppedLineFeed = false;
  while (position_ < end_ && value.size() < kMaxFieldBytes) {
    char c = bytes_[position_];
    bool followsCarriageReturn = position_ > 0 && bytes_[position_ - 1] == kCarriageReturn;
    ++position_;
    if (c == kComma) break;
    if (c == kCarriageReturn) {
      if (afterDroppedLineFeed) {
        afterDroppedLineFeed = false;
        continue;  // dropped with the line feed before it
      }
      ConsumeLineFeedAfterLineEnd();
      break;
    }
    if (c == kLineFeed && !followsCarriageReturn) {
      afterDroppedLineFeed = true;
      continue;
    }
    afterDroppedLineFeed = false;
    if (c != '\0') value.push_back(c);
  }

  std::size_t first = value.find_first_not_of(std::string_view(" \t\n"));
  if (first == std::string::npos) return {};
  std::size_t last = value.find_last_not_of(' ');
  return value.substr(first, last - first + 1);
}

int16_t SequentialFieldReader::ReadOtherNumber() {
  const std::size_t before = position_;
  while (position_ < end_ && bytes_[position_] == ' ') ++position_;
  if (AtEnd()) throw FieldError(kErrorInputPastEnd);
  // After the blanks a number of the common form may follow.
  if (position_ != before) return ReadNumber();
  return ReadGeneralNumber();
}

int16_t SequentialFieldReader::ReadGeneralNumber() {
  std::string text;
  while (position_ < end_ && text.size() < kMaxFieldBytes) {
    char c = bytes_[position_];
    if (c == ' ') {
      while (position_ < end_ && bytes_[position_] == ' ') ++position_;
      ConsumeSeparator();
      break;
    }
    ++position_;
    if (c == kComma) break;
    if (c == kCarriageReturn) {
      ConsumeLineFeedAfterLineEnd();
      break;
    }
    text.push_back(c);
  }
  return NumberValue(text);
}

void SequentialFieldReader::ConsumeSeparator() {
  if (AtEnd()) return;
  char c = bytes_[position_];
  if (c == kComma) {
    ++position_;
  } else if (c == kCarriageReturn) {
    ++position_;
    ConsumeLineFeedAfterLineEnd();
  }
}

}  // namespace wordview
