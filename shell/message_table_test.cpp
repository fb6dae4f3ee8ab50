/*
 * Runs the loader against files placed in a memory machine and reads the results back from the
 * program's message table. The tests cover a normal file, the field rules as they show in messages
 * and headings, the limits of 50 kept messages and 100 searched fields, and the code and step of
 * each failure. Apart from the first test, which uses the fixture, each load gets a machine and
 * program of its own.
 */
#include "shell/message_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "testing/raises_program_error.h"
#include "testing/shell_test_files.h"

namespace wordview {
namespace {

// Loads `file` as RODARIZA.DAT into a fresh program on the memory machine.
class MessageTableLoaderTest : public ::testing::Test {
 protected:
  // The file has to be in place before the loader runs, because the loader reads it at once.
  void Load(const std::string& file) {
    machine.files.files[kMessageFileName] = file;
    MessageTableLoader(program);
  }
  const std::string& M(int n) const { return Message(program, n); }
  const SectionHeading& Heading(int n) const { return program.messages.headings[n]; }

  // Must be declared before program, which keeps a reference to this machine's platform: members
  // are built in order and destroyed in reverse.
  MemoryMachine machine;
  Program program{machine.platform()};
};

TEST_F(MessageTableLoaderTest, LoadsFortyFiveMessagesAndBothHeadings) {
  Load(MessageFileText(45));
  for (int n = 1; n <= 45; ++n) EXPECT_EQ(M(n), "Message " + std::to_string(n));
  // The file ends its messages at 45, so slots 46 to 50 must still hold their initial empty text.
  for (int n = 46; n <= kMessageSlots; ++n) EXPECT_EQ(M(n), "") << n;
  EXPECT_EQ(Heading(1).indent, 4);
  EXPECT_EQ(Heading(1).text, "Heading one");
  EXPECT_EQ(Heading(2).indent, 6);
  EXPECT_EQ(Heading(2).text, "Heading two");
}

TEST_F(MessageTableLoaderTest, FieldRulesShapeTheMessages) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> messages;  // messages 1.., then the rest must be empty
    int indent1;
    std::string heading1;
  };
  const std::string headings = "1,H1\r\n2,H2\r\n";
  // These cases show that the sentinel is compared after the field rules: blanks around it or
  // quotes do not hide it, while "x999" and "X9990" are plain messages. A field is cut at 255
  // characters and the rest starts the next one, so 300 give 255 and 45. An indent of 12.5 is
  // stored as 13. The bytes after the second heading would be a bad indent if they were read.
  const std::vector<Case> cases = {
      {"quoted comma kept", "\"a, b\"\r\nX999\r\n" + headings, {"a, b"}, 1, "H1"},
      {"unquoted comma splits", "a, b\r\nX999\r\n" + headings, {"a", "b"}, 1, "H1"},
      {"outer spaces lost unless quoted",
       "  pad  \r\n\"  pad  \"\r\nX999\r\n" + headings,
       {"pad", "  pad  "},
       1,
       "H1"},
      {"empty line is an empty message",
       "one\r\n\r\nthree\r\nX999\r\n" + headings,
       {"one", "", "three"},
       1,
       "H1"},
      {"300 characters give 255 and 45",
       std::string(300, 'w') + "\r\nX999\r\n" + headings,
       {std::string(255, 'w'), std::string(45, 'w')},
       1,
       "H1"},
      {"lower-case sentinel is a message",
       "x999\r\nX9990\r\nX999\r\n" + headings,
       {"x999", "X9990"},
       1,
       "H1"},
      {"sentinel with spaces", "m\r\n   X999   \r\n" + headings, {"m"}, 1, "H1"},
      {"quoted sentinel", "m\r\n\"X999\"\r\n" + headings, {"m"}, 1, "H1"},
      {"sentinel first: no messages", "X999\r\n" + headings, {}, 1, "H1"},
      {"heading as number, spaces, text", "X999\r\n12   Title\r\n2,H2\r\n", {}, 12, "Title"},
      {"heading indent rounded", "X999\r\n12.5,Title\r\n2,H2\r\n", {}, 13, "Title"},
      {"heading indent 0", "X999\r\n0,Title\r\n2,H2\r\n", {}, 0, "Title"},
      {"nothing after the last heading is read",
       "X999\r\n" + headings + "\x01garbage,99999",
       {},
       1,
       "H1"},
  };
  for (const Case& c : cases) {
    // A new program for each case, because the loader writes only the slots it has messages for
    // and would leave texts of an earlier, longer case in place.
    MemoryMachine fresh;
    Program p(fresh.platform());
    fresh.files.files[kMessageFileName] = c.file;
    MessageTableLoader(p);
    for (int n = 1; n <= kMessageSlots; ++n) {
      // Slots past the expected list must be empty, so a surplus message fails the case too.
      std::string expected = n <= static_cast<int>(c.messages.size()) ? c.messages[n - 1] : "";
      EXPECT_EQ(Message(p, n), expected) << c.name << ", message " << n;
    }
    EXPECT_EQ(p.messages.headings[1].indent, c.indent1) << c.name;
    EXPECT_EQ(p.messages.headings[1].text, c.heading1) << c.name;
    EXPECT_EQ(p.messages.headings[2].text, "H2") << c.name;
  }
}

// A file of `count` messages "F1".."F<count>" and, if wanted, the sentinel and headings.
std::string ManyFields(int count, bool sentinel) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "F" + std::to_string(n) + "\r\n";
  if (sentinel) text += "X999\r\n3,Late one\r\n5,Late two\r\n";
  return text;
}

TEST_F(MessageTableLoaderTest, MessagesPastFiftyAreDroppedAndTheSearchStopsAtOneHundred) {
  struct Case {
    const char* name;
    std::string file;
    bool headingsRead;
  };
  // With 51 messages F51 is dropped, but reading goes on to the sentinel and headings. After 99
  // messages the sentinel is field 100, the last one searched; after 100 it would be field 101, so
  // the headings are not read.
  const std::vector<Case> cases = {
      {"51 messages", ManyFields(51, true), true},
      {"sentinel as field 100", ManyFields(99, true), true},
      {"sentinel as field 101 is never reached", ManyFields(100, true), false},
      {"100 fields without a sentinel", ManyFields(100, false), false},
  };
  for (const Case& c : cases) {
    MemoryMachine fresh;
    Program p(fresh.platform());
    fresh.files.files[kMessageFileName] = c.file;
    // Running out of searched fields leaves no stop in the parse result, so the loader returns
    // normally.
    ASSERT_NO_THROW(MessageTableLoader(p)) << c.name;
    EXPECT_EQ(Message(p, 1), "F1") << c.name;
    EXPECT_EQ(Message(p, 50), "F50") << c.name;
    // When the headings are not reached, they keep their defaults, an empty text and indent 0.
    EXPECT_EQ(p.messages.headings[1].text, c.headingsRead ? "Late one" : "") << c.name;
    EXPECT_EQ(p.messages.headings[2].indent, c.headingsRead ? 5 : 0) << c.name;
  }
}

TEST(MessageTableLoaderErrorsTest, FailuresCarryTheirCodeAndStep) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nothing: the file is missing
    int code;
    Step step;
  };
  // The step tells where reading failed: before the sentinel it is the message step, after it the
  // heading step. Byte 26 ends the data right after "b", so the X999 behind it is never seen.
  // 32768 is one above what int16_t holds, and -40000 lies below its minimum of -32768.
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, kErrorFileNotFound, Step::kMessageFileOpen},
      {"empty file", "", kErrorInputPastEnd, Step::kMessageFieldRead},
      {"no sentinel within few messages", "a\r\nb\r\n", kErrorInputPastEnd,
       Step::kMessageFieldRead},
      {"byte 26 before the sentinel", "a\r\nb\x1a\r\nX999\r\n1,H\r\n2,H\r\n", kErrorInputPastEnd,
       Step::kMessageFieldRead},
      {"no headings", "a\r\nX999\r\n", kErrorInputPastEnd, Step::kHeadingRead},
      {"second heading text missing", "a\r\nX999\r\n1,H\r\n2\r\n", kErrorInputPastEnd,
       Step::kHeadingRead},
      {"indent too large", "X999\r\n32768,H\r\n2,H\r\n", kErrorOverflow, Step::kHeadingRead},
      {"indent too small", "X999\r\n1,H\r\n-40000,H\r\n", kErrorOverflow, Step::kHeadingRead},
  };
  for (const Case& c : cases) {
    MemoryMachine machine;
    Program program(machine.platform());
    // With no entry stored, the file is missing; an empty string is a file that exists but has no
    // bytes.
    if (c.file) machine.files.files[kMessageFileName] = *c.file;
    EXPECT_TRUE(RaisesProgramError([&] { MessageTableLoader(program); }, c.code, c.step)) << c.name;
  }

  MemoryMachine machine;
  FailingFiles failing;
  // Declared before program, which holds a reference to it.
  Platform broken = WithFiles(machine, failing);
  Program program(broken);
  // A failure other than a missing file must keep its own code, here 71, and still carry the
  // opening step.
  EXPECT_TRUE(RaisesProgramError([&] { MessageTableLoader(program); }, 71, Step::kMessageFileOpen));
}

}  // namespace
}  // namespace wordview
