// What the end-to-end road tests need to know about the demo package, read independently of
// wordview from its data files and sources: the messages, the word lists and their text
// lines, and a fresh working copy of the package with its hand-off block and a stand-in
// sibling program. Also the wait for the moment wordview sits in a key read, so that a key
// sent then is not dropped as typed ahead, and for the moment it waits for the rest of a key.
#ifndef WORDVIEW_TESTS_DEMO_PACKAGE_H_
#define WORDVIEW_TESTS_DEMO_PACKAGE_H_

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/session.h"

namespace wordview::e2e {

// The PC's colours as a truecolour terminal shows them.
namespace vga {
inline constexpr Rgb kBlack{0x00, 0x00, 0x00};
inline constexpr Rgb kBlue{0x00, 0x00, 0xAA};
inline constexpr Rgb kRed{0xAA, 0x00, 0x00};
inline constexpr Rgb kLightGreen{0x55, 0xFF, 0x55};
inline constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
inline constexpr Rgb kBrightWhite{0xFF, 0xFF, 0xFF};
}  // namespace vga

// The demo's messages by number, and its two section headings, from src/messages.txt.
struct DemoMessages {
  std::map<int, std::string> text;  // UTF-8, as the terminal shows them
  struct Heading {
    int indent = 0;
    std::string text;
  };
  std::array<Heading, 2> headings;
  const std::string& operator[](int number) const { return text.at(number); }
};
// `package` names the folder of examples/ that holds the package: the first demo package by
// default, "demo-850" for the second.
DemoMessages LoadDemoMessages(const std::string& package = "demo");

// One entry of a word file.
struct WordEntry {
  std::string word;
  int lineCount = 0;
  std::array<int, 8> records{};
};
// The entries of a word file (comma and line separated, unquoted fields, ten per entry).
std::vector<WordEntry> LoadWordFile(const std::string& path);

// A text file of 256-byte records, each holding three lines of a fixed width.
class TextFile {
 public:
  TextFile(const std::string& path, int lineWidth);
  // Line `line` (1 to 3) of record `record`, all `width` bytes; zeros past the file's end.
  std::string Line(int record, int line) const;
  // The text lines of an entry in order, as many as it shows.
  std::vector<std::string> EntryLines(const WordEntry& entry) const;

 private:
  std::string bytes_;
  int width_;
};

// The path of a demo package file in the source tree.
std::string DemoFile(const std::string& name, const std::string& package = "demo");

// A working copy of the demo package in a fresh temporary directory.
class DemoCopy {
 public:
  explicit DemoCopy(const std::string& package = "demo");
  const std::string& path() const { return directory_.path(); }
  std::string File(const std::string& name) const { return path() + "/" + name; }

  // The 16 bytes of HANDOFF.BIN, the hand-off block wordview uses by default.
  void WriteHandOff(const std::array<std::uint8_t, 16>& bytes) const;
  std::array<std::uint8_t, 16> ReadHandOff() const;

  // Writes an executable stand-in for the sibling program that records the hand-off block
  // as it finds it (od -An -tu1) and exits 0; returns its path.
  std::string WriteSibling() const;
  // The bytes the stand-in recorded, or nothing when it never ran.
  std::optional<std::vector<int>> SiblingSaw() const;
  // Forgets what the stand-in recorded, as if it had never run.
  void ForgetSibling() const;

 private:
  TemporaryDirectory directory_;
};

// A hand-off block with distinct values in the bytes wordview must not touch.
std::array<std::uint8_t, 16> HandOffBlock(std::uint8_t request, std::uint8_t displayKind,
                                          std::uint8_t delayFactor);

// Reads output until the program is blocked waiting for a key (a poll with no time limit),
// so that the next key is not typed ahead of its read. `program` is the process to watch
// when the session runs wordview under another program (make); 0 watches the session's own.
bool WaitUntilReadingKey(Session& session, std::chrono::milliseconds timeout = 5s,
                         pid_t program = 0);

// Reads output until the program waits with a time limit for the rest of a key whose first
// bytes it has taken (a poll with a timeout), as it does between the parts of a split key.
bool WaitUntilWaitingForTheRest(Session& session, std::chrono::milliseconds timeout = 5s);

// The first process below `ancestor` whose command name is `name`, waiting up to `timeout`
// for it to appear while reading the session's output; 0 when none appears.
pid_t FindDescendant(Session& session, pid_t ancestor, const std::string& name,
                     std::chrono::milliseconds timeout = 5s);

// Waits for `condition`, then for the key read, then types `keys`.
bool SendWhenReady(Session& session, const std::function<bool()>& condition, std::string_view keys);

// Row `row` from column `column` on, `length` columns of it (1-based).
std::string ScreenText(const Session& session, int row, int column, int length);

// Row `row` as a person sees it: every cell's glyph and background, and the foreground and
// blinking of the cells that show a glyph (a blank shows neither). Two runs that show the
// same give the same text.
std::string RowAsSeen(const Session& session, int row);

// Compares the terminal's settings field by field.
void ExpectSameTerminalSettings(const termios& before, const termios& after);

}  // namespace wordview::e2e

#endif  // WORDVIEW_TESTS_DEMO_PACKAGE_H_
