/*
 * Reads a demo package straight from examples/ so that expectations do not come from the program
 * under test, and gives the tests copies they may change. The loaders and the hand-off reader all
 * go through one whole-file read that throws when a file cannot be opened, so a missing file never
 * passes for an empty one. A test prepares its copy first, then starts the session on it, and
 * reads the hand-off block back after the exit. Moments for typing are found by combining what the
 * screen shows with what /proc says the process is blocked in.
 */
#include "tests/demo_package.h"

#include <sys/stat.h>
#include <sys/syscall.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace wordview::e2e {

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Strips one pair of quotes, and only when both ends have one; quotes inside stay. The length
// check keeps a lone quote mark from counting as both ends.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

std::string DemoFile(const std::string& name, const std::string& package) {
  return std::string(WORDVIEW_SOURCE_DIR) + "/examples/" + package + "/" + name;
}

DemoMessages LoadDemoMessages(const std::string& package) {
  DemoMessages messages;
  std::istringstream lines(ReadWhole(DemoFile("src/messages.txt", package)));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 2);
    if (key.rfind("heading ", 0) == 0) {
      int which = std::stoi(key.substr(8));
      auto blank = value.find(' ');
      // "heading 2: 4 Words" puts indent 4 and text "Words" at index 1. A heading number other
      // than 1 or 2 makes at() throw.
      messages.headings.at(which - 1) = {std::stoi(value.substr(0, blank)),
                                         value.substr(blank + 1)};
    } else if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
      messages.text[std::stoi(key)] = Unquoted(value);
    }
  }
  return messages;
}

std::vector<WordEntry> LoadWordFile(const std::string& path) {
  std::string bytes = ReadWhole(path);
  // Byte 0x1A is the DOS end-of-file mark; it and whatever follows are dropped, so padding is not
  // read as a field.
  if (auto end = bytes.find('\x1a'); end != std::string::npos) bytes.resize(end);
  std::vector<std::string> fields;
  std::string field;
  bool inField = false;
  for (char c : bytes) {
    // A comma closes a field even when it is empty, but a line end does so only when characters
    // were collected. "a,,b" CR LF gives "a", "" and "b", while blank lines add nothing.
    if (c == ',' || c == '\r' || c == '\n') {
      // A line end closes a field only once: CR LF is one separator.
      if (c == ',' || inField) fields.push_back(field);
      field.clear();
      inField = false;
    } else {
      field += c;
      inField = true;
    }
  }
  // The last field counts even when the file does not end in a line end.
  if (inField) fields.push_back(field);
  // An entry is a word, its line count and eight record numbers. One lost or extra separator would
  // shift every later entry, so a remainder stops the load.
  if (fields.size() % 10 != 0) throw std::runtime_error(path + ": not whole entries");
  std::vector<WordEntry> entries;
  for (std::size_t at = 0; at < fields.size(); at += 10) {
    WordEntry entry;
    entry.word = fields[at];
    entry.lineCount = std::stoi(fields[at + 1]);
    for (int k = 0; k < 8; ++k) entry.records[k] = std::stoi(fields[at + 2 + k]);
    entries.push_back(entry);
  }
  return entries;
}

TextFile::TextFile(const std::string& path, int lineWidth)
    : bytes_(ReadWhole(path)), width_(lineWidth) {}

std::string TextFile::Line(int record, int line) const {
  std::string text(static_cast<std::size_t>(width_), '\0');
  std::size_t from =
      static_cast<std::size_t>(record - 1) * 256 + static_cast<std::size_t>((line - 1) * width_);
  for (std::size_t i = 0; i < text.size() && from + i < bytes_.size(); ++i) {
    text[i] = bytes_[from + i];
  }
  return text;
}

std::vector<std::string> TextFile::EntryLines(const WordEntry& entry) const {
  std::vector<std::string> lines;
  for (int record : entry.records) {
    if (record == 0) break;
    for (int line = 1; line <= 3; ++line) {
      lines.push_back(Line(record, line));
      if (static_cast<int>(lines.size()) == entry.lineCount) return lines;
    }
  }
  return lines;
}

DemoCopy::DemoCopy(const std::string& package) {
  for (const auto& item : std::filesystem::directory_iterator(DemoFile("", package))) {
    // What `make demo` leaves in the source tree is not part of the package, and may be
    // being rewritten by a demo test at this very moment.
    const std::string name = item.path().filename().string();
    if (name == "HANDOFF.BIN" || name == "PRINTER.PRN") continue;
    // Subfolders such as src/ stay out of the copy.
    if (item.is_regular_file()) {
      std::filesystem::copy_file(item.path(), path() + "/" + item.path().filename().string());
    }
  }
}

void DemoCopy::WriteHandOff(const std::array<std::uint8_t, 16>& bytes) const {
  std::ofstream out(File("HANDOFF.BIN"), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::array<std::uint8_t, 16> DemoCopy::ReadHandOff() const {
  std::string bytes = ReadWhole(File("HANDOFF.BIN"));
  // A wrong size is recorded without ending the test; missing bytes then read as 0 and extra ones
  // are ignored.
  EXPECT_EQ(bytes.size(), 16u) << "the hand-off block changed its size";
  std::array<std::uint8_t, 16> block{};
  for (std::size_t i = 0; i < block.size() && i < bytes.size(); ++i) {
    block[i] = static_cast<std::uint8_t>(bytes[i]);
  }
  return block;
}

std::string DemoCopy::WriteSibling() const {
  std::string script = File("sibling.sh");
  std::ofstream out(script);
  out << "#!/bin/sh\n"
      << "od -An -tu1 '" << File("HANDOFF.BIN") << "' > '" << File("sibling-saw.txt") << "'\n"
      << "exit 0\n";
  // The script must be completely written and no longer open for writing before a program tries to
  // execute it.
  out.close();
  chmod(script.c_str(), 0755);
  return script;
}

std::optional<std::vector<int>> DemoCopy::SiblingSaw() const {
  if (!std::filesystem::exists(File("sibling-saw.txt"))) return std::nullopt;
  std::istringstream numbers(ReadWhole(File("sibling-saw.txt")));
  std::vector<int> bytes;
  for (int value; numbers >> value;) bytes.push_back(value);
  return bytes;
}

void DemoCopy::ForgetSibling() const {
  std::filesystem::remove(File("sibling-saw.txt"));
}

std::array<std::uint8_t, 16> HandOffBlock(std::uint8_t request, std::uint8_t displayKind,
                                          std::uint8_t delayFactor) {
  std::array<std::uint8_t, 16> block{};
  // Filler byte i holds 100 + i, so byte 6 starts as 106 and a changed or shifted byte shows up.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(100 + i);
  block[0] = request;
  block[5] = displayKind;
  block[13] = delayFactor;
  return block;
}

namespace {

// What the program waits on in a poll, from /proc/PID/syscall: kForKeys without a time limit
// (a key read), kForTheRest with one (the rest of a key it has begun), kNotPolling otherwise;
// kUnknown where the kernel shows nothing to look at.
enum class PollWait { kForKeys, kForTheRest, kNotPolling, kUnknown };

// The kernel's line holds the call number, then its arguments in hexadecimal. A process that is
// running shows a word instead of a number, so the parse fails and it counts as not polling.
PollWait PollWaitOf(pid_t program) {
  std::istringstream in(ReadProcessFile("/proc/" + std::to_string(program) + "/syscall"));
  if (in.str().empty()) return PollWait::kUnknown;
  long number = -1;
  std::string arguments[3];
  if (!(in >> number >> arguments[0] >> arguments[1] >> arguments[2])) return PollWait::kNotPolling;
  auto value = [](const std::string& hex) { return std::stoull(hex, nullptr, 16); };
#ifdef SYS_poll
  if (number == SYS_poll) {
    // The time limit is an int shown as a whole register. The cast makes both 0xffffffff and
    // 0xffffffffffffffff into -1, which means no limit.
    return static_cast<int>(value(arguments[2])) == -1 ? PollWait::kForKeys : PollWait::kForTheRest;
  }
#endif
  // Here the third argument is a pointer to the time limit, and null means none.
  if (number == SYS_ppoll)
    return value(arguments[2]) == 0 ? PollWait::kForKeys : PollWait::kForTheRest;
  return PollWait::kNotPolling;
}

bool WaitForPoll(Session& session, PollWait wait, std::chrono::milliseconds timeout,
                 pid_t program) {
  const pid_t watched = program != 0 ? program : session.pid();
  return session.WaitFor(
      [&] {
        PollWait now = PollWaitOf(watched);
        return now == wait || now == PollWait::kUnknown;  // unknown: go by the screen alone
      },
      timeout);
}

}  // namespace

bool WaitUntilReadingKey(Session& session, std::chrono::milliseconds timeout, pid_t program) {
  return WaitForPoll(session, PollWait::kForKeys, timeout, program);
}

bool WaitUntilWaitingForTheRest(Session& session, std::chrono::milliseconds timeout) {
  return WaitForPoll(session, PollWait::kForTheRest, timeout, 0);
}

namespace {

// The parent and the command name of a process, from /proc/PID/stat.
bool ReadProcessStat(pid_t pid, pid_t& parent, std::string& name) {
  std::string stat = ReadProcessFile("/proc/" + std::to_string(pid) + "/stat");
  auto open = stat.find('(');
  // The name stands in brackets and may itself hold brackets or blanks, so the last closing one
  // ends it: "12 (a) b) S 7" gives the name "a) b" and parent 7.
  auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  name = stat.substr(open + 1, close - open - 1);
  std::istringstream rest(stat.substr(close + 1));
  char state = 0;
  return static_cast<bool>(rest >> state >> parent);
}

// Climbs from parent to parent, so a shell between make and the program does no harm. The depth
// limit ends the walk even if processes change meanwhile. A process is not its own descendant.
bool Descends(pid_t pid, pid_t ancestor) {
  for (int depth = 0; depth < 16 && pid > 1; ++depth) {
    pid_t parent = 0;
    std::string name;
    if (!ReadProcessStat(pid, parent, name)) return false;
    if (parent == ancestor) return true;
    pid = parent;
  }
  return false;
}

}  // namespace

pid_t FindDescendant(Session& session, pid_t ancestor, const std::string& name,
                     std::chrono::milliseconds timeout) {
  pid_t found = 0;
  session.WaitFor(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
          const std::string pidText = entry.path().filename().string();
          // /proc also lists entries that are not processes; only names made of digits may reach
          // stol.
          if (pidText.find_first_not_of("0123456789") != std::string::npos) continue;
          pid_t pid = static_cast<pid_t>(std::stol(pidText));
          pid_t parent = 0;
          std::string command;
          if (ReadProcessStat(pid, parent, command) && command == name && Descends(pid, ancestor)) {
            found = pid;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

bool SendWhenReady(Session& session, const std::function<bool()>& condition,
                   std::string_view keys) {
  // The screen comes first: a key read seen before the expected text could still belong to the
  // previous menu. Nothing is typed if either wait fails.
  if (!session.WaitFor(condition) || !WaitUntilReadingKey(session)) return false;
  session.Send(keys);
  return true;
}

std::string RowAsSeen(const Session& session, int row) {
  auto rgb = [](Rgb colour) {
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue);
  };
  std::string all;
  for (int column = 1; column <= session.columns(); ++column) {
    CellView cell = session.Cell(row, column);
    const bool blank = cell.text.empty() || cell.text == " ";
    // An "A" in white on blue becomes "A/0,0,170/255,255,255 ", and a blank there " /0,0,170 ". An
    // empty cell and a space look alike, so they give the same text.
    all += (blank ? " " : cell.text) + "/" + rgb(cell.background);
    if (!blank) all += "/" + rgb(cell.foreground) + (cell.blink ? "/blink" : "");
    all += " ";
  }
  return all;
}

// Empty cells become blanks to keep columns aligned. The text stops at the right edge, so it may
// cover fewer columns than asked.
std::string ScreenText(const Session& session, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c <= session.columns(); ++c) {
    std::string glyph = session.Cell(row, c).text;
    text += glyph.empty() ? " " : glyph;
  }
  return text;
}

void ExpectSameTerminalSettings(const termios& before, const termios& after) {
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  for (std::size_t i = 0; i < sizeof before.c_cc; ++i) {
    EXPECT_EQ(after.c_cc[i], before.c_cc[i]) << "c_cc[" << i << "]";
  }
}

}  // namespace wordview::e2e
