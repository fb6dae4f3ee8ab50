/*
 * Checks the JSON escaping by itself, then drives a recorder through its public calls and reads
 * the file back from a temporary folder. Because event times differ from run to run, events are
 * compared with the time cut off, and the times are checked only for their form and order. The
 * recorder's buffering shows in when lines appear: some checks read the file while it is still
 * open, others after it is destroyed.
 */
#include "platform/terminal/session_recorder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

// getline drops the newline and also returns a last line that has none. A file that cannot be
// opened gives no lines.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An event line without its time: "o", "data".
std::string WithoutTime(const std::string& line) {
  // The time holds no comma, so the first one ends it: [0.000123, "o", "x"] becomes "o", "x"] with
  // the closing bracket kept, which the expected strings therefore have too. A line without a
  // comma comes back whole and fails the comparison visibly.
  const auto comma = line.find(", ");
  return comma == std::string::npos ? line : line.substr(comma + 2);
}

TEST(SessionRecorderTest, BytesBecomeTheInsideOfAJsonString) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"\x1b[1;1H", "\\u001b[1;1H"},
      {"\r\n\t\x7f", "\\u000d\\u000a\\u0009\\u007f"},
      {"say \"hi\" \\ bye", "say \\\"hi\\\" \\\\ bye"},
      {"\xe2\x94\x8c\xe2\x94\x80", "\xe2\x94\x8c\xe2\x94\x80"},  // box pieces, as they are
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"caf\xe9", "caf\xc3\xa9"},                    // Latin-1: é
      {"\xe2\x94", "\xc3\xa2\xc2\x94"},              // a cut sequence, byte by byte
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate is no character
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},              // nor an overlong form
  };
  for (const Case& c : cases) EXPECT_EQ(JsonStringBody(c.bytes), c.json) << c.bytes;
}

TEST(SessionRecorderTest, ARecordingIsAHeaderAndOneLineAnEvent) {
  TempDir dir;
  const std::string path = dir.File("session.cast");
  std::string error;
  auto recorder = SessionRecorder::Open(path, "xterm-256color", error);
  ASSERT_TRUE(recorder) << error;
  recorder->Resized(80, 25);  // the size of the header: no event
  recorder->Sent("\x1b[H\xe2\x94\x8c");
  recorder->KeyRead("\r");
  recorder->KeyRead(ExtendedKey(63));
  recorder->Resized(100, 30);
  // Empty output adds no event and does not write what is pending, so the two keys and the resize
  // before it are still held back at the count below.
  recorder->Sent("");
  recorder->KeyRead("a");
  EXPECT_EQ(recorder->AfterwardsNote(), "");
  // A key waits for the next output, or for the end of the recording.
  EXPECT_EQ(Lines(path).size(), 2u);
  // The destructor writes the four pending events, which takes the file from two lines to six.
  recorder.reset();

  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 6u);
  const std::string& header = lines[0];
  // Only the start is compared, since the timestamp that follows is the time of the run.
  EXPECT_EQ(header.rfind("{\"version\": 2, \"width\": 80, \"height\": 25, \"timestamp\": ", 0), 0u)
      << header;
  EXPECT_NE(header.find("\"env\": {\"TERM\": \"xterm-256color\"}"), std::string::npos);
  // The PC's colours in the ANSI order: 1 is red, 3 brown, 4 blue, 9 light red.
  EXPECT_NE(header.find("\"theme\": {\"fg\": \"#aaaaaa\", \"bg\": \"#000000\", \"palette\": "
                        "\"#000000:#aa0000:#00aa00:#aa5500:#0000aa:#aa00aa:#00aaaa:#aaaaaa:"
                        "#555555:#ff5555:#55ff55:#ffff55:#5555ff:#ff55ff:#55ffff:#ffffff\"}}"),
            std::string::npos)
      << header;
  const std::string events[] = {
      "\"o\", \"\\u001b[H\xe2\x94\x8c\"]",
      "\"i\", \"Enter\"]",
      "\"i\", \"F5\"]",
      "\"r\", \"100x30\"]",
      "\"i\", \"a\"]",
  };
  double before = 0;
  for (std::size_t i = 0; i < std::size(events); ++i) {
    const std::string& line = lines[i + 1];
    EXPECT_EQ(WithoutTime(line), events[i]) << line;
    // Seconds with six digits of microseconds, the leading zeros kept (this runs in well
    // under a second, so the digits start with zeros).
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\[[0-9]+\.[0-9]{6}, ")"))) << line;
    ASSERT_EQ(line[0], '[');
    // stod stops at the comma after the time. Equal times are allowed, because two events can fall
    // within the same microsecond.
    const double time = std::stod(line.substr(1));
    EXPECT_GE(time, before) << line;
    before = time;
  }
}

TEST(SessionRecorderTest, ARecordingStopsAtItsSizeWithWholeLinesAndSaysSo) {
  TempDir dir;
  const std::string path = dir.File("long.cast");
  std::string error;
  // Not a whole number of MiB, so the note must give the limit in bytes.
  constexpr std::size_t kMost = 4096;
  auto recorder = SessionRecorder::Open(path, "xterm", error, kMost);
  ASSERT_TRUE(recorder) << error;
  // Each line takes 41 bytes while the seconds have one digit, so about a tenth of these calls
  // would fill the file, and the rest must leave it as it is.
  for (int i = 0; i < 1000; ++i) recorder->Sent("a frame of the screen");
  const std::uintmax_t size = std::filesystem::file_size(path);
  EXPECT_LE(size, kMost);
  // The recording stops at the first line that does not fit, so less than one line's length stays
  // unused, well within 100 bytes.
  EXPECT_GT(size, kMost - 100);
  const std::vector<std::string> lines = Lines(path);
  // The last line must be complete to its bracket: the event that passed the limit left no part of
  // itself behind.
  EXPECT_EQ(WithoutTime(lines.back()), "\"o\", \"a frame of the screen\"]");
  EXPECT_EQ(recorder->AfterwardsNote(),
            "wordview: the recording in " + path +
                " stopped when it reached 4096 bytes; it holds the session up to there");
}

TEST(SessionRecorderTest, AFileThatCannotBeWrittenIsRefused) {
  TempDir dir;
  const std::string dangling = dir.File("dangling.cast");
  // symlink does not need its target to exist, so this makes a link that points nowhere.
  ASSERT_EQ(::symlink(dir.File("nowhere/else.cast").c_str(), dangling.c_str()), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  // The first two fail with an errno, whose text ends the message. The folder takes the other way,
  // through the exception, and has a fixed text.
  const Case cases[] = {
      {dir.File("no-folder/session.cast"), "wordview: cannot record the session into " +
                                               dir.File("no-folder/session.cast") +
                                               ": No such file or directory"},
      {dangling,
       "wordview: cannot record the session into " + dangling + ": No such file or directory"},
      {dir.path(),
       "wordview: cannot record the session into " + dir.path() + ": it is not a plain file"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a message left from the case before cannot pass for this
    // one's.
    std::string error;
    EXPECT_EQ(SessionRecorder::Open(c.path, "xterm", error), nullptr) << c.path;
    EXPECT_EQ(error, c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
}

}  // namespace
}  // namespace wordview
