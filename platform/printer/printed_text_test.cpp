/*
 * Runs short printer streams through PrintedText and compares the result with the text the sheets
 * would show. The table feeds each stream twice, whole and cut into single bytes, because Feed
 * carries its state from call to call and the cuts must not show. The second test puts two jobs
 * through one object to check that Finish clears that state.
 */
#include "platform/printer/printed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace wordview {
namespace {

// A page that does not load throws, which gtest reports as a failure of the running test.
CodePage Page(int number) {
  std::string error;
  std::optional<CodePage> page = CodePage::Load(number, error);
  if (!page) throw std::runtime_error(error);
  return *page;
}

std::string TextOf(const std::string& stream, int codePage = 437) {
  PrintedText text(Page(codePage));
  // Kept in a variable because the operands of + may be evaluated in either order, and Finish must
  // come last.
  std::string fed = text.Feed(stream);
  return fed + text.Finish();
}

TEST(PrintedTextTest, TheSheetsAsTheyReadOnPaper) {
  struct Case {
    const char* name;
    std::string stream;
    int codePage;
    std::string text;
  };
  // The literals are cut after \x1B because a hex escape takes in every hex digit after it: the E
  // or F would become part of the number.
  const std::string header =
      "\r\n\x0E\x1B"
      "ETHE WORDS\x14              PAGE 1 \r\n\x12\x1B"
      "F\r\n\n\r\n";
  // The stream with a NUL states its length, 8, since a string made from the literal alone would
  // stop there.
  const Case cases[] = {
      {"nothing printed", "", 437, ""},
      {"the test line alone", "\r\n", 437, ""},
      {"a header and a word: emphasis and double width plain",
       header + "\x1B"
                "E\r\nAPPLE\r\n\x1B"
                "F  a fruit   \r\n",
       437, "\nTHE WORDS              PAGE 1\n\n\n\n\nAPPLE\n  a fruit\n\f"},
      {"the feeds to the next sheet become a form feed",
       "A\r\n" + std::string(65, '\n') + "\r\nB\r\n", 437, "A\n\f\nB\n\f"},
      {"a form feed in the stream",
       "A\r\n\x0C"
       "B\r\n",
       437, "A\n\fB\n\f"},
      {"control codes print nothing", std::string("X\x07Y\0Z\x7F\r\n", 8), 437, "XYZ\n\f"},
      {"the 81st character on a line of its own", std::string(81, 'W') + "\r\n", 437,
       std::string(80, 'W') + "\nW\n\f"},
      {"codes above 127 in code page 437", "\x82\xD0\xE1\r\n", 437, "é╨ß\n\f"},
      {"the same codes in code page 850", "\x82\xD0\xE1\r\n", 850, "éðß\n\f"},
      {"a carriage return overprints", "ABC\rX\r\n", 437, "XBC\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextOf(c.stream, c.codePage), c.text);
    // Fed a byte at a time, the text is the same.
    PrintedText pieces(Page(c.codePage));
    std::string text;
    for (char byte : c.stream) text += pieces.Feed(std::string(1, byte));
    text += pieces.Finish();
    EXPECT_EQ(text, c.text);
  }
}

// Each job starts on a sheet of its own: the state of one never reaches the next.
TEST(PrintedTextTest, AJobStartsAtTheTopOfASheet) {
  PrintedText text(Page(437));
  // Stopping after the ESC leaves the reader in the middle of a sequence when Finish is called.
  std::string first = text.Feed("A\r\n\x1B");
  first += text.Finish();
  std::string second = text.Feed("EB\r\n");
  second += text.Finish();
  EXPECT_EQ(first, "A\n\f");
  EXPECT_EQ(second, "EB\n\f") << "the ESC of the first job does not swallow the E";
}

}  // namespace
}  // namespace wordview
