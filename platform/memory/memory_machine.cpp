/*
 * Provides the program's devices in memory, with scripted keys and printer failures and with
 * counts and lists of what was done to them. MemoryMachine joins them into one platform and gives
 * the keyboard the screen, so that each real wait for a key can store a snapshot. Keyboard and
 * clock work together: a scripted key can fall due at a clock count, and waiting for such a key
 * moves the clock there. No call sleeps or blocks.
 */
#include "platform/memory/memory_machine.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace wordview {

namespace {

const char* const kColourNames[16] = {"black",     "blue",          "green",       "cyan",
                                      "red",       "magenta",       "brown",       "light grey",
                                      "dark grey", "light blue",    "light green", "light cyan",
                                      "light red", "light magenta", "yellow",      "bright white"};

// Rows and columns count from 1. The caller passes the last column because the visible cursor has
// a wider range than the cells.
void CheckPosition(ScreenPosition position, int lastColumn) {
  if (position.row < 1 || position.row > kScreenRows || position.column < 1 ||
      position.column > lastColumn) {
    throw std::out_of_range("screen position " + std::to_string(position.row) + "," +
                            std::to_string(position.column) + " outside the screen");
  }
}

}  // namespace

std::string RenderScreen(const ScreenSnapshot& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) out += "|" + screen.RowText(row) + "|\n";
  out += "attributes:\n";
  // Attributes in the order they first appear, reading row by row; the place in this list decides
  // the letter.
  std::vector<std::uint8_t> seen;
  for (int row = 1; row <= kScreenRows; ++row) {
    out += '|';
    for (int column = 1; column <= kScreenColumns; ++column) {
      std::uint8_t attribute = screen.At(row, column).attribute;
      auto it = std::find(seen.begin(), seen.end(), attribute);
      if (it == seen.end()) {
        seen.push_back(attribute);
        // push_back may move the storage and makes the old end iterator invalid, so the iterator
        // is set again.
        it = seen.end() - 1;
      }
      std::size_t index = static_cast<std::size_t>(it - seen.begin());
      // Places 0 to 25 give a to z and 26 to 51 give A to Z; place 52 starts again at A. The
      // legend below must use the same rule.
      out +=
          index < 26 ? static_cast<char>('a' + index) : static_cast<char>('A' + (index - 26) % 26);
    }
    out += "|\n";
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    char letter = i < 26 ? static_cast<char>('a' + i) : static_cast<char>('A' + (i - 26) % 26);
    char line[96];
    // The low four bits are the foreground, the next three the background and the top bit
    // blinking: attribute 30 (0x1E) is yellow on blue.
    std::snprintf(line, sizeof line, "%c = %3d: %s on %s%s\n", letter, seen[i],
                  kColourNames[seen[i] & 15], kColourNames[(seen[i] >> 4) & 7],
                  (seen[i] & 128) ? ", blinking" : "");
    out += line;
  }
  char tail[160];
  std::snprintf(tail, sizeof tail,
                "cursor: %s at row %d column %d, scan lines %d-%d\n"
                "console: row %d column %d, colours %d on %d, border %d\n",
                screen.cursorShown ? "shown" : "hidden", screen.visibleCursor.row,
                screen.visibleCursor.column, screen.cursorStartLine, screen.cursorEndLine,
                screen.console.row, screen.console.column, screen.consoleForeground,
                screen.consoleBackground, screen.border);
  out += tail;
  return out;
}

void MemoryScreen::SetConsolePosition(ScreenPosition position) {
  CheckPosition(position, kScreenColumns);
  model_.SetConsolePosition(position);
}

void MemoryScreen::ClearScreen() {
  ++clears_;
  model_.ClearScreen();
}

void MemoryScreen::ConsoleWrite(std::string_view text) {
  ++consoleWrites_;
  model_.ConsoleWrite(text);
}

void MemoryScreen::SetVisibleCursor(ScreenPosition position) {
  // One column past the last is allowed here, unlike for the console position and for cells.
  CheckPosition(position, kScreenColumns + 1);
  model_.SetVisibleCursor(position);
}

void MemoryScreen::WriteCell(ScreenPosition position, std::uint8_t character,
                             std::uint8_t attribute) {
  // Checked before counting, so a refused write changes neither the count nor the model.
  CheckPosition(position, kScreenColumns);
  ++cellWrites_;
  model_.WriteCell(position, character, attribute);
}

// Such a key is handed over only when WaitForKey finds the buffer empty. LookForKey does not
// release it, and it holds back whatever is scripted behind it.
MemoryKeyboard& MemoryKeyboard::Type(const std::string& key) {
  script_.push_back({key, Arrival::kAtWait, 0});
  return *this;
}

// Makes one script entry per byte, so an extended key, which has two bytes, must go through Type
// whole.
MemoryKeyboard& MemoryKeyboard::TypeEach(const std::string& keys) {
  for (char key : keys) Type(std::string(1, key));
  return *this;
}

MemoryKeyboard& MemoryKeyboard::TypeAhead(const std::string& key) {
  script_.push_back({key, Arrival::kTypedAhead, 0});
  return *this;
}

MemoryKeyboard& MemoryKeyboard::TypeAtCount(long count, const std::string& key) {
  script_.push_back({key, Arrival::kAtCount, count});
  return *this;
}

// Moves only the unbroken run at the front of the script and stops at the first key of another
// kind, which keeps the scripted order.
void MemoryKeyboard::ReleaseTypedAhead() {
  while (!script_.empty() && script_.front().arrival == Arrival::kTypedAhead) {
    buffer_.push_back(script_.front().key);
    script_.pop_front();
  }
}

void MemoryKeyboard::ReleaseDue() {
  // The first look at the keyboard brings in keys typed ahead at the very start of the script.
  if (!started_) {
    started_ = true;
    ReleaseTypedAhead();
  }
  // Only the front entry is examined: a key due at count 50 waits behind one scripted earlier for
  // count 100. Typed-ahead keys that follow a released key arrive along with it.
  while (!script_.empty() && script_.front().arrival == Arrival::kAtCount &&
         script_.front().count <= clock_.total()) {
    buffer_.push_back(script_.front().key);
    script_.pop_front();
    ReleaseTypedAhead();
  }
}

// Needs a filled buffer, which both callers make sure of. Emptying it brings in the typed-ahead
// keys next in the script: after Type("a").TypeAhead("b"), WaitForKey returns a and the next
// LookForKey finds b.
std::string MemoryKeyboard::Take() {
  std::string key = buffer_.front();
  buffer_.pop_front();
  taken_.push_back(key);
  if (buffer_.empty()) ReleaseTypedAhead();
  return key;
}

std::string MemoryKeyboard::LookForKey() {
  ReleaseDue();
  if (buffer_.empty()) return {};
  return Take();
}

std::string MemoryKeyboard::WaitForKey() {
  ReleaseDue();
  if (buffer_.empty()) {
    // Counts only waits that find no key ready. The snapshot comes before the check for an empty
    // script, so the last screen is kept even when the run ends with ScriptExhausted.
    ++waits_;
    if (screen_ != nullptr) waitScreens_.push_back(screen_->state());
    if (script_.empty()) throw ScriptExhausted();
    ScriptedKey next = script_.front();
    script_.pop_front();
    // The wait lasts until the key is due, so the clock is brought up to its count.
    if (next.arrival == Arrival::kAtCount) clock_.AdvanceTo(next.count);
    buffer_.push_back(next.key);
  }
  return Take();
}

void MemoryPrinter::Write(std::string_view bytes) {
  // Failed writes use up an index too. With FailWrites(0, condition, 2) the first attempt and one
  // retry fail and the third attempt gets through, unless failAlways_ is set.
  int index = writes_++;
  std::optional<PrinterCondition> failure = failAlways_;
  // A condition set for this very index takes the place of the lasting one. The throw comes before
  // the append, so a failed write leaves none of its bytes.
  if (auto it = failAt_.find(index); it != failAt_.end()) failure = it->second;
  if (failure) {
    ++failures_;
    throw PrinterFailure(*failure);
  }
  bytes_.append(bytes);
}

void MemoryPrinter::FailWrites(int writeIndex, PrinterCondition condition, int count) {
  for (int i = 0; i < count; ++i) failAt_[writeIndex + i] = condition;
}

void MemoryPrinter::EndJob() {
  // Job ends are numbered apart from writes, and failAlways_ does not affect them.
  int index = jobsEnded_++;
  if (auto it = failEndAt_.find(index); it != failEndAt_.end()) {
    ++failures_;
    throw PrinterFailure(it->second);
  }
}

void MemoryPrinter::FailJobEnds(int endIndex, PrinterCondition condition, int count) {
  for (int i = 0; i < count; ++i) failEndAt_[endIndex + i] = condition;
}

// The write and job counters keep running, so indexes given afterwards still count from the first
// call.
void MemoryPrinter::ClearFailures() {
  failAt_.clear();
  failEndAt_.clear();
  failAlways_.reset();
}

std::uint8_t MemoryHandOff::ReadByte(int offset) {
  return block.at(offset);
}

void MemoryHandOff::WriteByte(int offset, std::uint8_t value) {
  block.at(offset) = value;
  writtenOffsets.push_back(offset);
}

bool MemoryLauncher::LocateSibling() {
  ++locateCalls;
  return siblingPresent;
}

std::string MemoryLauncher::RunSibling() {
  ++runs;
  return {};
}

void MemoryClock::Wait(long counts) {
  total_ += counts;
  waits_.push_back(counts);
}

void MemoryClock::AdvanceTo(long count) {
  // Time never runs backwards: a count already passed leaves the total alone. Unlike Wait, this
  // adds nothing to waits_.
  total_ = std::max(total_, count);
}

namespace {

class MemoryRecordFile : public RecordFile {
 public:
  // Keeps a reference, so the MemoryFiles object must outlive the record file.
  MemoryRecordFile(MemoryFiles& files, std::string name) : files_(files), name_(std::move(name)) {}

  std::string ReadRecord(long number, int length) override {
    files_.recordReads.emplace_back(name_, number);
    // Starts as zero bytes at full length, so a record that is partly or wholly past the end of
    // the content is padded instead of shortened.
    std::string record(static_cast<std::size_t>(length), '\0');
    const std::string& content = files_.files[name_];
    // Records count from 1: record 3 of length 128 starts at byte 256.
    auto start = static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(length);
    for (std::size_t i = 0; i < record.size() && start + i < content.size(); ++i) {
      record[i] = content[start + i];
    }
    return record;
  }

 private:
  MemoryFiles& files_;
  std::string name_;
};

}  // namespace

std::optional<std::string> MemoryFiles::ReadWholeFile(const std::string& name) {
  // Counted before the lookup, so attempts on missing files are included.
  ++wholeReads[name];
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

std::unique_ptr<RecordFile> MemoryFiles::OpenRecordFile(const std::string& name) {
  ++recordOpens[name];
  files.try_emplace(name);  // created empty when missing
  return std::make_unique<MemoryRecordFile>(*this, name);
}

MemoryMachine::MemoryMachine()
    : platform_{screen, keyboard, printer, handOff, launcher, clock, files} {
  // WaitForKey stores snapshots only when a screen is attached.
  keyboard.AttachScreen(screen);
}

}  // namespace wordview
