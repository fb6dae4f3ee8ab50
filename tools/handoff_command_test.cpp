#include "tools/handoff_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <sstream>

#include "testing/file_size_limit.h"
#include "testing/temp_dir.h"
#include "tools/tool_run.h"

namespace wordview::tools {
namespace {

ToolRun RunHandOff(const std::vector<std::string>& args) {
  return RunCommand(RunHandOffCommand, args);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

TEST(HandOffCommandTest, MissingFileShowsZerosAndIsCreatedOnlyWhenABytesIsSet) {
  TempDir dir;
  std::string path = dir.File("HANDOFF.BIN");
  ToolRun shown = RunHandOff({path});
  EXPECT_EQ(shown.code, 0);
  EXPECT_EQ(shown.out, path +
                           ": 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                           "(the file holds 0 bytes; the others read as 0)\n"
                           "byte 0 (request or result code): 0\n"
                           "byte 5 (display kind): 0\n"
                           "byte 6 (background colour): 0\n"
                           "byte 13 (delay factor): 0\n");
  EXPECT_FALSE(dir.Exists("HANDOFF.BIN"));

  ToolRun set = RunHandOff({path, "--request", "3", "--delay-factor=5"});
  EXPECT_EQ(set.code, 0);
  EXPECT_EQ(dir.Read("HANDOFF.BIN"), Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0}));
  EXPECT_NE(set.out.find("byte 13 (delay factor): 5\n"), std::string::npos);
}

TEST(HandOffCommandTest, ShortFileIsPaddedWithZerosAndKeepsItsBytes) {
  TempDir dir;
  dir.Write("H", Bytes({4, 9, 9, 9, 9, 2, 1}));
  ToolRun shown = RunHandOff({dir.File("H")});
  EXPECT_NE(shown.out.find(": 04 09 09 09 09 02 01 00 00"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("(the file holds 7 bytes"), std::string::npos);
  EXPECT_EQ(dir.Read("H"), Bytes({4, 9, 9, 9, 9, 2, 1}));

  EXPECT_EQ(RunHandOff({dir.File("H"), "--display-kind", "0"}).code, 0);
  EXPECT_EQ(dir.Read("H"), Bytes({4, 9, 9, 9, 9, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(HandOffCommandTest, FullFileChangesOnlyTheNamedBytes) {
  TempDir dir;
  std::string block;
  for (int i = 0; i < 16; ++i) block += static_cast<char>(0xA0 + i);
  dir.Write("H", block + "tail");
  ToolRun set =
      RunHandOff({"--request", "0", dir.File("H"), "--display-kind", "2", "--delay-factor", "255"});
  EXPECT_EQ(set.code, 0) << set.err;
  std::string expected = block;
  expected[0] = 0;
  expected[5] = 2;
  expected[13] = static_cast<char>(255);
  EXPECT_EQ(dir.Read("H"), expected + "tail");
  EXPECT_NE(set.out.find("byte 6 (background colour): 166\n"), std::string::npos) << set.out;
  EXPECT_EQ(set.out.find("(the file holds"), std::string::npos);

  // A block of exactly its 16 bytes is shown with no remark either.
  dir.Write("H16", block);
  ToolRun shown = RunHandOff({dir.File("H16")});
  EXPECT_EQ(shown.code, 0);
  EXPECT_NE(shown.out.find(": A0 A1 A2"), std::string::npos) << shown.out;
  EXPECT_EQ(shown.out.find("(the file holds"), std::string::npos) << shown.out;
}

TEST(HandOffCommandTest, UsageErrorsExitWithTwoAndTouchNothing) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "no FILE given"},
      {{"A", "B"}, "more than one FILE given"},
      {{"A", "--colour", "1"}, "unknown option '--colour'"},
      {{"A", "--request"}, "--request needs a value"},
      {{"A", "--request", "256"}, "--request takes a number from 0 to 255, not '256'"},
      {{"A", "--delay-factor=-1"}, "--delay-factor takes a number from 0 to 255, not '-1'"},
      {{"A", "--display-kind", "two"}, "takes a number from 0 to 255, not 'two'"},
      {{"A", "--request", "7x"}, "--request takes a number from 0 to 255, not '7x'"},
      {{"A", "--request", "99999999999"},
       "--request takes a number from 0 to 255, not '99999999999'"},
  };
  for (Case& c : cases) {
    for (std::string& arg : c.args) {
      if (arg == "A" || arg == "B") arg = dir.File(arg);
    }
    ToolRun run = RunHandOff(c.args);
    EXPECT_EQ(run.code, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with(" (try 'wordview-handoff --help')\n")) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(dir.Exists("A"));
  }
  for (const char* help : {"--help", "-h"}) {
    ToolRun shown = RunHandOff({help});
    EXPECT_EQ(shown.code, 0) << help;
    EXPECT_EQ(shown.out, HandOffUsageText()) << help;
    EXPECT_TRUE(shown.out.starts_with("Usage: wordview-handoff FILE")) << help;
    EXPECT_EQ(shown.err, "") << help;
  }
  ToolRun version = RunHandOff({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "wordview-handoff " WORDVIEW_VERSION "\n");
}

// The block is opened as wordview opens it: what stands in its place is refused at once,
// never waited on, in the program's words.
TEST(HandOffCommandTest, FileFailuresCarryTheSystemsReason) {
  // A FIFO that is waited on would hang the test: the alarm ends it as a failure instead.
  ::alarm(20);
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("FIFO.BIN").c_str(), 0600), 0);
  const std::string inMissing = dir.File("none/HANDOFF.BIN");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{inMissing, "--request", "3"},
       "wordview-handoff: cannot open " + inMissing + ": No such file or directory\n"},
      {{dir.path()}, "wordview-handoff: " + dir.path() + " is a directory, not a file\n"},
      {{dir.File("FIFO.BIN")},
       "wordview-handoff: " + dir.File("FIFO.BIN") + " is a FIFO, not a file\n"},
      {{dir.File("FIFO.BIN"), "--request", "3"},
       "wordview-handoff: " + dir.File("FIFO.BIN") + " is a FIFO, not a file\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunHandOff(c.args);
    EXPECT_EQ(run.code, 1) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
  ::alarm(0);
}

// The named bytes are written in place: the file is never truncated, so bytes past the block
// and the file itself (another name for it sees the change) stay as they were.
TEST(HandOffCommandTest, SetBytesAreWrittenInPlace) {
  TempDir dir;
  const std::string block = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  dir.Write("HANDOFF.BIN", block);
  std::filesystem::create_hard_link(dir.File("HANDOFF.BIN"), dir.File("OTHER.BIN"));
  ToolRun set = RunHandOff({dir.File("HANDOFF.BIN"), "--display-kind", "0"});
  EXPECT_EQ(set.code, 0) << set.err;
  std::string expected = block;
  expected[5] = 0;
  EXPECT_EQ(dir.Read("OTHER.BIN"), expected);
}

// A disk that fills while a byte is set: the tool writes nothing but the named byte, so
// the block's other bytes (and those past it) stay as they were whether the write succeeds
// or fails. A tool that rewrote the file from its start would leave it cut at the limit.
TEST(HandOffCommandTest, AWriteThatRunsOutOfRoomLeavesTheOtherBytes) {
  const std::string block = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  struct Case {
    const char* option;
    int offset;
    bool written;  // the byte lies inside the room the disk has left
  } cases[] = {{"--display-kind", 5, true}, {"--delay-factor", 13, false}};
  constexpr rlim_t kRoom = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir dir;
    dir.Write("HANDOFF.BIN", block);
    const std::string path = dir.File("HANDOFF.BIN");
    EXPECT_TRUE(HoldsUnderFileSizeLimit(kRoom, [&] {
      ToolRun run = RunHandOff({path, c.option, "0"});
      if (c.written) return run.code == 0;
      return run.code == 1 && run.err.find("File too large") != std::string::npos;
    }));
    std::string expected = block;
    if (c.written) expected[static_cast<std::size_t>(c.offset)] = 0;
    EXPECT_EQ(dir.Read("HANDOFF.BIN"), expected);
  }
}

}  // namespace
}  // namespace wordview::tools
