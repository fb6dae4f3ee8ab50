// The machine wordview runs on, as the program sees it: an 80 x 25 text screen, a keyboard
// with a type-ahead buffer, the printer, the 16-byte hand-off block shared with the other
// programs of the package, the launcher of the sibling program, a clock for pauses, and the
// package's data files. Everything above platform/ reaches the machine only through these
// interfaces; the in-memory machine (platform/memory) and the Unix machine (platform/terminal,
// platform/printer, platform/unix) implement them.
#ifndef WORDVIEW_PLATFORM_PLATFORM_H_
#define WORDVIEW_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/error_codes.h"
#include "platform/handoff_block.h"

namespace wordview {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// A row and a column, both 1-based.
struct ScreenPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

// The PC text screen: 25 rows of 80 cells, each a code page 437 character code and an
// attribute byte (foreground bits 0-3, background bits 4-6, blink bit 7).
//
// The screen has two positions. The console position is where console writes go; setting it
// also moves the visible cursor there. The visible cursor is where direct cell writes
// (FastWrite) start; moving it directly leaves the console position alone.
//
// At start the screen is blank in attribute 7, the console colours are 7 on 0, the console
// stands at row 1, column 1 and the cursor is hidden.
class TextScreen {
 public:
  virtual ~TextScreen() = default;

  // REQUIRES: 1 <= row <= 25, 1 <= column <= 80 (callers check and raise error 5).
  virtual void SetConsolePosition(ScreenPosition position) = 0;
  virtual ScreenPosition ConsolePosition() const = 0;

  // Colours for console writes and for ClearScreen. The border is the area around the 80 x 25
  // cells; it is set only when asked for.
  virtual void SetConsoleColours(int foreground, int background) = 0;
  virtual void SetBorderColour(int colour) = 0;

  // Every cell blank in the console colours; the console goes to row 1, column 1.
  virtual void ClearScreen() = 0;

  // Writes text at the console position in the console colours. Byte 13 returns to column 1,
  // byte 10 goes down one row; every other byte is drawn as its glyph, and the position
  // continues on the next row after column 80. The screen never scrolls: past row 25 the
  // console stays on row 25.
  virtual void ConsoleWrite(std::string_view text) = 0;

  // Shows the cursor at the console position with the given scan lines (6-7 underline on a
  // colour display, 12-13 on a monochrome one), or hides it without moving it.
  virtual void ShowCursor(int startLine, int endLine) = 0;
  virtual void HideCursor() = 0;

  // Direct cell access. The visible cursor may stand one column past the end of a row
  // (column 81) after a write that ended in column 80.
  virtual ScreenPosition VisibleCursor() const = 0;
  virtual void SetVisibleCursor(ScreenPosition position) = 0;
  virtual void WriteCell(ScreenPosition position, std::uint8_t character,
                         std::uint8_t attribute) = 0;

  // A hint for people who read the screen with a screen reader or a braille display, who
  // follow the cursor: while the cursor is hidden, what the screen has to say begins on the
  // first row from `row` down that shows anything (a viewer page below its title, a note from
  // the top). It changes no cell and no cursor; ClearScreen forgets it. A terminal in
  // reading mode parks its hidden cursor there; every other screen ignores it. ShowCursor
  // forgets it too, since the cursor then marks the place itself.
  // REQUIRES: 1 <= row <= 25.
  virtual void MarkReadingStart(int row) { static_cast<void>(row); }
};

// The keyboard's type-ahead buffer. A key is one byte, or two bytes for an extended key: byte
// 0 followed by the PC scan code (arrows 72/80/75/77, F1 59, ...).
class KeyboardInput {
 public:
  virtual ~KeyboardInput() = default;

  // The next key waiting in the buffer, or the empty string when none is waiting.
  virtual std::string LookForKey() = 0;

  // The next key, waiting for one to arrive when the buffer is empty.
  virtual std::string WaitForKey() = 0;

  // Drops every key typed ahead: what looks would take until one finds none. A keyboard
  // that can drop them in bulk does so (a flood of pasted keys is dropped at once).
  virtual void DropTypeAhead() {
    while (!LookForKey().empty()) {
    }
  }
};

// The two-byte form of an extended key: byte 0, then the scan code.
inline std::string ExtendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// Any other failure the machine reports (a disk that cannot be read, a hand-off block that
// cannot be written), with the program's error code for it (platform/error_codes.h). The routine
// that called the platform turns it into the fatal-error report with the step number of its own
// place.
class PlatformError : public std::runtime_error {
 public:
  PlatformError(int code, const std::string& detail) : std::runtime_error(detail), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Raised by KeyboardInput when the user ends the program while it cannot be used: Ctrl+C
// while the terminal is too small to show the screen. The run ends there, as if by Ctrl+C
// at a shell, with nothing handed on.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("ended by Ctrl+C") {}
};

// The four conditions a printer reports, with the program's error codes.
enum class PrinterCondition : int {
  kTimeOut = kErrorPrinterTimeOut,
  kDeviceFault = kErrorPrinterFault,
  kOutOfPaper = kErrorOutOfPaper,
  kUnavailable = kErrorPrinterUnavailable,
};

// Raised by PrinterPort when the printer did not take the bytes.
class PrinterFailure : public std::runtime_error {
 public:
  explicit PrinterFailure(PrinterCondition condition, const std::string& detail = {})
      : std::runtime_error(detail.empty() ? "printer failure" : detail), condition_(condition) {}
  PrinterCondition condition() const { return condition_; }
  int code() const { return static_cast<int>(condition_); }

 private:
  PrinterCondition condition_;
};

// The printer as a byte stream. A job begins with its first Write and ends with EndJob, which
// the print job calls however it ends.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes, or raises PrinterFailure when the printer did not take all of them. A
  // destination that has to wait for its printer may stop waiting when a key arrives,
  // keeping the bytes not yet taken to send them first at the next call, so that the
  // program can look at the key.
  virtual void Write(std::string_view bytes) = 0;
  // Waits until the printer has taken every byte written so far (a spooler has read them).
  // Returns false, the bytes still waiting, when a key arrives first. Raises PrinterFailure,
  // as a write does, when the printer fails meanwhile (a spooler that ended without them).
  virtual bool AwaitTaken() { return true; }
  // Ends the current job (a spooled destination hands it on here); harmless without a job.
  // Raises PrinterFailure, as a write does, when the destination did not take the job (a
  // spooler that failed, a file that could not be finished).
  virtual void EndJob() = 0;
  // EndJob for a destination that may take long to finish the job (a spooler reading the rest
  // of it, a tool drawing it): returns false, the job still ending, when a key arrives first;
  // call it again to go on, or CancelJob to drop the job.
  virtual bool FinishJob() {
    EndJob();
    return true;
  }
  // Drops the current job without handing it on: a spooled destination ends its command
  // before the command has the whole job, so that nothing of it is printed there; bytes that
  // have reached a file or a device stay. Harmless without a job.
  virtual void CancelJob() = 0;
  // True for a printer where nobody watches the pages arrive (a file): it may be given
  // several pages in one write. Any other printer gets each page as soon as it is made, so
  // that it prints that page while the next is made, and a failure falls on the page that
  // met it.
  virtual bool TakesPagesTogether() const { return false; }
};

// The 16-byte block the programs of the package share (platform/handoff_block.h). A missing
// store reads as zeros.
class HandOffStore {
 public:
  virtual ~HandOffStore() = default;
  // REQUIRES: 0 <= offset < kHandOffBlockSize.
  virtual std::uint8_t ReadByte(int offset) = 0;
  // Writes one byte and keeps the other fifteen exactly as they were.
  virtual void WriteByte(int offset, std::uint8_t value) = 0;
};

// Starts the sibling program RORAZUZU in place of this one.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // True when the sibling can be found and started; false is the program's error 53.
  virtual bool LocateSibling() = 0;
  // Replaces this program with the sibling (after the program has ended its run). Returns
  // only when that failed, with a description of why.
  virtual std::string RunSibling() = 0;
};

// Pauses. One count lasts 100 microseconds; a pause sleeps, it never spins.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Wait(long counts) = 0;
};

// A text file opened for fixed-length records.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Record number (1-based) of `length` bytes. REQUIRES: number >= 1. Bytes beyond the end
  // of the file read as zero bytes.
  virtual std::string ReadRecord(long number, int length) = 0;
  // A sweep through the file, such as a print job reading every entry's records in turn: while
  // it is on, the file may be read in blocks ahead of the records asked for and the records
  // handed out from memory, each as the file held it when its block was read. Off (as a file
  // opens) every record is read from the file as it is at that moment. Turning it either way
  // forgets what was read ahead.
  virtual void SetSweep(bool on) { (void)on; }
};

// The most bytes a sequential data file may hold. A word list of the largest size the program
// takes, with room to spare in every entry, stays far below it; anything larger is not a file
// of a package, and reading it whole could exhaust the machine's memory.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;

// The package's data files in the current directory. Names are looked up exactly first, then
// without regard to letter case. A data file is only ever a regular file: anything else in
// its place (a FIFO, a device, a directory) is a PlatformError, never a wait.
class DataFiles {
 public:
  virtual ~DataFiles() = default;
  // The whole content of a file for sequential reading, or nothing when it does not exist.
  // A file of more than kMaxDataFileBytes is a PlatformError, raised before it is read.
  virtual std::optional<std::string> ReadWholeFile(const std::string& name) = 0;
  // Opens a file for record access, creating it empty under `name` when it does not exist.
  // Returns null, or raises a PlatformError that says why, when it can neither be opened nor
  // created.
  virtual std::unique_ptr<RecordFile> OpenRecordFile(const std::string& name) = 0;
};

// The whole machine, as handed to the program.
struct Platform {
  TextScreen& screen;
  KeyboardInput& keyboard;
  PrinterPort& printer;
  HandOffStore& handOff;
  ProgramLauncher& launcher;
  Clock& clock;
  DataFiles& files;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PLATFORM_H_
