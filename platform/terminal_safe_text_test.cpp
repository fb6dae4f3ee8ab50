/*
 * Checks the escaping of text bound for a terminal at three levels: single strings, a stream with
 * the filter installed on it, and the exit code worked out from a failed write. The stream tests
 * write to the wrapped stream, not to the wrapper, and look at the target while output is held,
 * after a flush and after the filter ends. A small stream buffer with limited room supplies the
 * write failures. The last test checks the search for the end of a printable ASCII run, first with
 * each byte value and then against a plain loop on random strings.
 */
#include "platform/terminal_safe_text.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "platform/printable_ascii.h"

namespace wordview {
namespace {

TEST(TerminalSafeTextTest, ControlsAndMalformedBytesAreEscapedPrintableTextIsKept) {
  struct Case {
    const char* name;
    std::string text;
    std::string safe;
  };
  // Literals are split after \x9b because a hexadecimal escape takes every hex digit that follows,
  // so the 2 would join it. The case with a NUL gives its length, 9, since a string made from the
  // bare literal would stop at the NUL. Malformed sequences are escaped byte by byte: e0 80 af
  // becomes three escapes.
  const Case cases[] = {
      {"plain words", "PWORDSDC.DAT in /srv/pkg", "PWORDSDC.DAT in /srv/pkg"},
      {"letters of other scripts", "caf\xc3\xa9 \xce\xb1\xce\xb2 \xe2\x94\x80 \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xce\xb1\xce\xb2 \xe2\x94\x80 \xf0\x9f\x98\x80"},
      {"a window title and a screen clear", "\x1b]2;X\x07\x1b[2J", "\\x1b]2;X\\x07\\x1b[2J"},
      {"NUL, tab, carriage return, line end", std::string("a\0b\tc\rd\ne", 9),
       "a\\x00b\\x09c\\x0dd\\x0ae"},
      {"DEL", "a\x7f", "a\\x7f"},
      {"the C1 control sequence introducer as UTF-8",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      {"the C1 introducer as a Latin-1 byte",
       "\x9b"
       "2J",
       "\\x9b2J"},
      {"a character cut short", "ab\xc3", "ab\\xc3"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a lone continuation byte", "a\x80z", "a\\x80z"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSafeText(c.text), c.safe) << c.name;
}

TEST(TerminalSafeTextTest, AMessageOfSeveralLinesKeepsItsLineEndsOnly) {
  // Only \n is exempt: the carriage return before it still comes out as \x0d.
  EXPECT_EQ(TerminalSafeText("one\x1b[A\ntwo\r\n", true), "one\\x1b[A\ntwo\\x0d\n");
}

TEST(TerminalSafeTextTest, AStreamPassesOnWhatIsWrittenSafeEvenInPieces) {
  std::ostringstream target;
  {
    TerminalSafeStream safe(target);
    // A character and a sequence each split between writes, and a line left unfinished.
    target << "x \xc3"
           << "\xa9 \x1b"
           << "]2;t\x07\n";
    target.write("b\x9b", 2);
    target << std::flush;
    // str() reads the string stream's own buffer, not the filter installed over it, so it shows
    // just what has been passed on.
    EXPECT_EQ(target.str(), "x \xc3\xa9 \\x1b]2;t\\x07\nb\\x9b");
    target << "tail \xe2\x94";
  }
  // The bytes e2 94 begin a three-byte character whose last byte never came, so both are escaped
  // when the filter ends.
  EXPECT_EQ(target.str(), "x \xc3\xa9 \\x1b]2;t\\x07\nb\\x9btail \\xe2\\x94");
  // Whole lines written when nothing is held, with a control among them and a character
  // split off at their end.
  std::ostringstream lines;
  {
    TerminalSafeStream safe(lines);
    lines << "one\x1b\ntwo \xc3";
    // The c3 waits with the rest of its line; passed on now, it would be escaped as a character
    // cut short.
    EXPECT_EQ(lines.str(), "one\\x1b\n");
    lines << "\xa9\r\n";
    EXPECT_EQ(lines.str(), "one\\x1b\ntwo \xc3\xa9\\x0d\n");
  }
  // Afterwards the stream writes where it wrote before.
  target << "\x1b";
  EXPECT_EQ(target.str().back(), '\x1b');
}

// Where the output goes when the disk under it is full: it takes `room` bytes, then every
// write fails as a full file system fails it.
class FullTarget : public std::streambuf {
 public:
  explicit FullTarget(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  // No put area is set, so single characters arrive here; going through xsputn makes them count
  // against the same room.
  int_type overflow(int_type c) override {
    char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  // Takes the part that fits and returns the short count, by which a stream buffer reports
  // failure. With room for 2, a block of five bytes leaves two in `taken`. The subtraction cannot
  // wrap, as `taken` never grows past `room_`.
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    auto fits = std::min(static_cast<std::size_t>(count), room_ - taken.size());
    taken.append(bytes, fits);
    if (fits < static_cast<std::size_t>(count)) errno = ENOSPC;
    return static_cast<std::streamsize>(fits);
  }

 private:
  std::size_t room_;
};

TEST(TerminalSafeTextTest, AFailedWriteIsKeptForTheEnd) {
  struct Case {
    const char* name;
    std::size_t room;
    TerminalSafeStream::Pass pass;
    std::string taken;
    int error;
  };
  // The input is five bytes ending in a line end, then the four of "last". Room for 7 therefore
  // takes the first line and "la".
  const Case cases[] = {
      {"room for all", 100, TerminalSafeStream::Pass::kSafe, "a\\x1b\\x09b\nlast", 0},
      {"room for all, as it is", 100, TerminalSafeStream::Pass::kAsIs, "a\x1b\tb\nlast", 0},
      {"full in the first line", 2, TerminalSafeStream::Pass::kAsIs, "a\x1b", ENOSPC},
      {"full in the unfinished last line", 7, TerminalSafeStream::Pass::kAsIs, "a\x1b\tb\nla",
       ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullTarget full(c.room);
    std::ostream target(&full);
    TerminalSafeStream out(target, c.pass);
    target << "a\x1b\tb\n";
    target << "last";
    // "last" has no line end, so it is held until Finish; `taken` can be compared only after this
    // call.
    EXPECT_EQ(out.Finish(), c.error);
    EXPECT_EQ(full.taken, c.taken);
  }
}

TEST(TerminalSafeTextTest, AToolSaysItsOutputDidNotAllGoOut) {
  std::ostringstream err;
  EXPECT_EQ(ExitAfterOutput("tool", 0, 0, err), 0);
  EXPECT_EQ(ExitAfterOutput("tool", 3, ENOSPC, err), 3) << "a failed run keeps its own code";
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(ExitAfterOutput("tool", 0, ENOSPC, err), 1);
  EXPECT_EQ(err.str(), "tool: cannot write the standard output: No space left on device\n");
  // The fifth argument replaces the default code of 1 for a failed write.
  EXPECT_EQ(ExitAfterOutput("tool", 0, EPIPE, err, 2), 2);
}

// Wherever the run starts and whatever stops it (every byte value, at every place in the
// eight bytes taken at a time), its end is the first byte that is not printable ASCII.
TEST(PrintableAsciiTest, ARunEndsAtTheFirstOtherByte) {
  // Twenty bytes make two groups of eight and a remainder of four, and moving `from` shifts where
  // the groups fall.
  for (int stop = 0; stop < 256; ++stop) {
    const bool printable = stop >= 0x20 && stop <= 0x7E;
    for (std::size_t place = 0; place < 20; ++place) {
      std::string text(20, 'a');
      text[place] = static_cast<char>(stop);
      for (std::size_t from = 0; from <= place; ++from) {
        EXPECT_EQ(PrintableAsciiEnd(text, from), printable ? text.size() : place)
            << "byte " << stop << " at " << place << " from " << from;
      }
    }
  }
  std::mt19937 random(3);
  // Space and ~ are the ends of the printable range; 1f and 7f lie just outside it.
  const std::string bytes(" ~\x1f\x7f\x80\xff\nAz", 9);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& byte : text) byte = random() % 4 == 0 ? bytes[random() % bytes.size()] : 'q';
    // An empty string starts at 0, which also avoids a remainder by zero.
    const std::size_t from = text.empty() ? 0 : random() % text.size();
    std::size_t end = from;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20 &&
           static_cast<unsigned char>(text[end]) < 0x7F)
      ++end;
    ASSERT_EQ(PrintableAsciiEnd(text, from), end) << round;
  }
}

}  // namespace
}  // namespace wordview
