// A complete, inspectable machine in memory for tests and fuzz targets: the screen cells with
// the console state and cursor, a scripted keyboard that tells keys typed ahead from keys that
// arrive while the program waits, a printer that records every byte and fails on demand, the
// hand-off block, a launcher that records, a clock that adds up counts without sleeping, and
// data files held as byte strings.
//
// When the key script runs out while the program waits for a key, the keyboard raises
// ScriptExhausted: the run stops there and the test inspects the machine.
#ifndef WORDVIEW_PLATFORM_MEMORY_MEMORY_MACHINE_H_
#define WORDVIEW_PLATFORM_MEMORY_MEMORY_MACHINE_H_

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screen_model.h"

namespace wordview {

// Renders a screen as text for assertions and golden files: 25 rows of glyphs framed by '|',
// 25 rows of attribute letters with a legend, then the cursor and console state.
std::string RenderScreen(const ScreenSnapshot& screen);

// The screen model with the in-memory machine's checks and counters on top: a position
// outside the screen is a fault of the caller (which must raise error 5 itself) and throws
// std::out_of_range here, so that a test finds it.
class MemoryScreen : public TextScreen {
 public:
  void SetConsolePosition(ScreenPosition position) override;
  ScreenPosition ConsolePosition() const override { return model_.ConsolePosition(); }
  void SetConsoleColours(int foreground, int background) override {
    model_.SetConsoleColours(foreground, background);
  }
  void SetBorderColour(int colour) override { model_.SetBorderColour(colour); }
  void ClearScreen() override;
  void ConsoleWrite(std::string_view text) override;
  void ShowCursor(int startLine, int endLine) override { model_.ShowCursor(startLine, endLine); }
  void HideCursor() override { model_.HideCursor(); }
  ScreenPosition VisibleCursor() const override { return model_.VisibleCursor(); }
  void SetVisibleCursor(ScreenPosition position) override;
  void WriteCell(ScreenPosition position, std::uint8_t character, std::uint8_t attribute) override;
  void MarkReadingStart(int row) override { model_.MarkReadingStart(row); }

  const ScreenSnapshot& state() const { return model_.state(); }
  // Counts of each kind of operation, for tests of how a routine reaches the screen.
  int cellWrites() const { return cellWrites_; }
  int consoleWrites() const { return consoleWrites_; }
  int clears() const { return clears_; }

 private:
  ScreenModel model_;
  int cellWrites_ = 0;
  int consoleWrites_ = 0;
  int clears_ = 0;
};

// Raised when the program waits for a key and the script has none left.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class MemoryClock;

// Keys as the test scripts them. Keys are given as the bytes the program reads: "a", "\x12"
// (Ctrl+R), "\r", or ExtendedKey(72) for an arrow.
class MemoryKeyboard : public KeyboardInput {
 public:
  explicit MemoryKeyboard(MemoryClock& clock) : clock_(clock) {}

  // The key arrives while the program waits for a key (a blocking wait takes it).
  MemoryKeyboard& Type(const std::string& key);
  // Several keys, each arriving at a wait of its own; every byte is one key.
  MemoryKeyboard& TypeEach(const std::string& keys);
  // The key is typed ahead: it is in the buffer as soon as the key scripted before it has
  // been taken (from the start, if it is the first), while the program is busy.
  MemoryKeyboard& TypeAhead(const std::string& key);
  // The key arrives once the clock has counted `count` in all; a blocking wait before that
  // moment advances the clock to it.
  MemoryKeyboard& TypeAtCount(long count, const std::string& key);

  std::string LookForKey() override;
  std::string WaitForKey() override;

  // Every key the program took, in order, whether it used or dropped it.
  const std::vector<std::string>& taken() const { return taken_; }
  // The screen at the start of every blocking wait, in order (when a screen is attached).
  const std::vector<ScreenSnapshot>& waitScreens() const { return waitScreens_; }
  int waits() const { return waits_; }
  bool scriptDone() const { return script_.empty() && buffer_.empty(); }

  void AttachScreen(const MemoryScreen& screen) { screen_ = &screen; }

 private:
  enum class Arrival { kAtWait, kTypedAhead, kAtCount };
  struct ScriptedKey {
    std::string key;
    Arrival arrival;
    long count;
  };

  void ReleaseTypedAhead();
  void ReleaseDue();
  std::string Take();

  MemoryClock& clock_;
  const MemoryScreen* screen_ = nullptr;
  std::deque<ScriptedKey> script_;
  std::deque<std::string> buffer_;
  std::vector<std::string> taken_;
  std::vector<ScreenSnapshot> waitScreens_;
  bool started_ = false;
  int waits_ = 0;
};

class MemoryPrinter : public PrinterPort {
 public:
  void Write(std::string_view bytes) override;
  // Counts every call; the ones chosen by FailJobEnds raise their condition.
  void EndJob() override;
  // Counts every call.
  void CancelJob() override { ++jobsCancelled_; }
  bool TakesPagesTogether() const override { return takesPagesTogether; }

  // As a file takes the pages, or as a printer does (the default).
  bool takesPagesTogether = false;

  // Write number `writeIndex` (0-based, counting every call) and the `count` - 1 after it
  // fail with the condition; nothing of a failed write is recorded.
  void FailWrites(int writeIndex, PrinterCondition condition, int count = 1);
  // Every write fails with the condition until cleared.
  void FailAlways(PrinterCondition condition) { failAlways_ = condition; }
  // End of job number `endIndex` (0-based, counting every EndJob) and the `count` - 1 after it
  // fail with the condition, as a spooler that refuses the job does.
  void FailJobEnds(int endIndex, PrinterCondition condition, int count = 1);
  void ClearFailures();

  const std::string& bytes() const { return bytes_; }
  int writes() const { return writes_; }
  int failures() const { return failures_; }
  int jobsEnded() const { return jobsEnded_; }
  int jobsCancelled() const { return jobsCancelled_; }

 private:
  std::string bytes_;
  int writes_ = 0;
  int failures_ = 0;
  int jobsEnded_ = 0;
  int jobsCancelled_ = 0;
  std::map<int, PrinterCondition> failAt_;
  std::map<int, PrinterCondition> failEndAt_;
  std::optional<PrinterCondition> failAlways_;
};

class MemoryHandOff : public HandOffStore {
 public:
  std::uint8_t ReadByte(int offset) override;
  void WriteByte(int offset, std::uint8_t value) override;

  std::array<std::uint8_t, kHandOffBlockSize> block{};
  std::vector<int> writtenOffsets;  // every offset written, in order
};

class MemoryLauncher : public ProgramLauncher {
 public:
  bool LocateSibling() override;
  std::string RunSibling() override;

  bool siblingPresent = true;
  int locateCalls = 0;
  int runs = 0;
};

class MemoryClock : public Clock {
 public:
  void Wait(long counts) override;

  long total() const { return total_; }
  const std::vector<long>& waits() const { return waits_; }
  // Used by the keyboard to let time pass up to a key scripted at a count.
  void AdvanceTo(long count);

 private:
  long total_ = 0;
  std::vector<long> waits_;
};

class MemoryFiles : public DataFiles {
 public:
  std::optional<std::string> ReadWholeFile(const std::string& name) override;
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string& name) override;

  // The files of the current directory, by exact name.
  std::map<std::string, std::string> files;
  // How often each file was read whole, and opened for records.
  std::map<std::string, int> wholeReads;
  std::map<std::string, int> recordOpens;
  // Record reads: file name and record number, in order.
  std::vector<std::pair<std::string, long>> recordReads;
};

// The whole machine; platform() wires the parts together for a Program.
class MemoryMachine {
 public:
  MemoryMachine();
  MemoryMachine(const MemoryMachine&) = delete;
  MemoryMachine& operator=(const MemoryMachine&) = delete;

  Platform& platform() { return platform_; }
  // The machine with other data files in place of its own (a real directory, say).
  Platform WithFiles(DataFiles& otherFiles) {
    return {screen, keyboard, printer, handOff, launcher, clock, otherFiles};
  }

  MemoryScreen screen;
  MemoryClock clock;
  MemoryKeyboard keyboard{clock};
  MemoryPrinter printer;
  MemoryHandOff handOff;
  MemoryLauncher launcher;
  MemoryFiles files;

 private:
  Platform platform_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_MEMORY_MEMORY_MACHINE_H_
