// The work of each fuzz target, shared by the libFuzzer programs and by the test that runs
// every kept seed and crash input under the normal build. Each entry takes one input as the
// bytes that reach one reader of outside bytes: a data file, the hand-off file, the keys a
// terminal sends, the command line, a printer destination or stream, the painter's cells, or
// a data source of the tools. It may end in a ProgramError or FieldError, as a malformed file
// does in the program; anything else that escapes is a fault, including std::logic_error,
// which the entries raise themselves when a rule of the reader is broken.
#ifndef WORDVIEW_FUZZ_FUZZ_ENTRIES_H_
#define WORDVIEW_FUZZ_FUZZ_ENTRIES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace wordview {

using FuzzEntry = void (*)(const std::uint8_t* data, std::size_t size);

// The first byte chooses string or number reads (one bit per field, in turn); the rest is
// the data. Reads go on until the data is used up, and one further read must then fail
// with code 62.
void FuzzFieldReader(const std::uint8_t* data, std::size_t size);

// The input as RODARIZA.DAT, loaded on the memory machine.
void FuzzMessageTable(const std::uint8_t* data, std::size_t size);

// The input as INIT.DAT, loaded on the memory machine.
void FuzzSettings(const std::uint8_t* data, std::size_t size);

// A word file and its text file (see SplitFuzzFiles), loaded as a collection whose lines are
// 1 + the first byte % 85 wide (three lines to a text record); every entry is then looked up by its
// word and its text shown on the screen, paged, and on the printer.
void FuzzWordFiles(const std::uint8_t* data, std::size_t size);

// The input as the hand-off file: read as the block, then one byte of it written (offset and
// value from the first two bytes); the file keeps every other byte and its length.
void FuzzHandOffFile(const std::uint8_t* data, std::size_t size);

// The input as the bytes a terminal sends, fed to the key decoder whole and in pieces of
// 1 + (the first byte % 16) bytes, at one moment and 40 ms x (the first byte / 16) apart.
void FuzzKeyDecoder(const std::uint8_t* data, std::size_t size);

// The input as the arguments of wordview, separated by zero bytes; after three zero bytes in
// a row, the environment it finds ("NAME=value", separated by zero bytes).
void FuzzCommandLine(const std::uint8_t* data, std::size_t size);

// The input as the value of --printer.
void FuzzPrinterDestination(const std::uint8_t* data, std::size_t size);

// The input as a printer command, split into words.
void FuzzCommandWords(const std::uint8_t* data, std::size_t size);

// The input as a printer stream, laid out on sheets.
void FuzzPrintedSheets(const std::uint8_t* data, std::size_t size);

// The input as changes to the screen (cells, cursor, border, resizes), painted after each
// group of changes for a terminal the first byte chooses (colours, capabilities, character
// set); no byte of a cell may reach the terminal as a control code.
void FuzzPainter(const std::uint8_t* data, std::size_t size);

// The input as the source of a data file for wordview-data.
void FuzzDataSource(const std::uint8_t* data, std::size_t size);

// The input as a file `wordview-data import` reads: a table of TSV or CSV, or JSON, in
// collection D (an input of even size) or R, in the code page its size chooses. What is
// imported must export back to the same files.
void FuzzImportTsv(const std::uint8_t* data, std::size_t size);
void FuzzImportCsv(const std::uint8_t* data, std::size_t size);
void FuzzImportJson(const std::uint8_t* data, std::size_t size);

// The input as a script of wordview-script, in the code page its size chooses: a fault names
// a line of it; a script that reads is run on a machine without a package.
void FuzzScript(const std::uint8_t* data, std::size_t size);

// The input as the six files of a package (each but the last after two length bytes, low
// byte first; 0xFFFF leaves the file out), checked as wordview-data check does: no finding
// may quote a control code on the terminal.
void FuzzPackageCheck(const std::uint8_t* data, std::size_t size);

// The input as a package file (see SplitFuzzFiles; byte 0 chooses collection D, R, the
// messages or the settings, and the code page), dumped as wordview-data dump does: neither
// the source nor a finding may hold a control code.
void FuzzPackageDump(const std::uint8_t* data, std::size_t size);

// The input as a printer stream drawn into a PDF by wordview-print.
void FuzzPrintedPdf(const std::uint8_t* data, std::size_t size);

// The input as TERM (up to the first zero byte) and the compiled terminfo description found
// for it (the rest), loaded as the terminal's profile.
void FuzzTerminfo(const std::uint8_t* data, std::size_t size);

// The input as the first bytes of the sibling program, judged for whether it can start.
void FuzzSiblingHead(const std::uint8_t* data, std::size_t size);

// The input framed as two files: bytes 1 and 2 give the length of the first file (low byte
// first), which follows; the rest is the second file. Byte 0 is left to the entry.
struct FuzzFiles {
  std::uint8_t choice = 0;
  std::string first;
  std::string second;
};
FuzzFiles SplitFuzzFiles(std::span<const std::uint8_t> input);

// Every fuzz target by the name of its program (fuzz_NAME), seeds (fuzz/corpus/NAME) and kept
// crash inputs (fuzz/regressions/NAME).
struct FuzzTarget {
  const char* name;
  FuzzEntry entry;
};
std::span<const FuzzTarget> FuzzTargets();
// The entry of a target, or null for a name that is none.
FuzzEntry FuzzEntryNamed(const std::string& name);

// Runs an entry as the fuzz programs do: a ProgramError or FieldError ends it quietly; any
// other exception is left to escape.
void RunFuzzEntry(FuzzEntry entry, const std::string& input);

}  // namespace wordview

#endif  // WORDVIEW_FUZZ_FUZZ_ENTRIES_H_
