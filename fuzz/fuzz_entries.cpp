/*
 * Drives the field reader and the file loaders with arbitrary bytes and holds what they produce to
 * fixed rules through Require. An entry for a loader puts its input into a MemoryMachine under the
 * file name the loader reads, builds a Program on it and runs the loader. Errors that malformed
 * data may cause are checked and then mostly thrown on, so entries are meant to be run through
 * RunFuzzEntry, which absorbs them. A table pairs the entries with the names they are looked up
 * by.
 */
#include "fuzz/fuzz_entries.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_rules.h"
#include "library/collection_format.h"
#include "library/word_file.h"
#include "library/word_list.h"
#include "platform/memory/memory_machine.h"
#include "shell/field_reader.h"
#include "shell/message_table.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "shell/settings.h"
#include "shell/settings_file.h"

namespace wordview {
namespace {

// Enough fields to walk any input the fuzzer makes; every read takes at least one byte.
constexpr int kMaxReads = 100000;

// A loader may only fail as a malformed file does: past the end, or a number out of range.
void RequireFileErrorCode(const ProgramError& error) {
  Require(error.code() == kErrorInputPastEnd || error.code() == kErrorOverflow,
          "a loader failed with a code a data file cannot cause");
}

}  // namespace

// The first byte is a plan and the rest is the data. Bit field % 8 of the plan picks the kind of
// read, 1 for a number and 0 for a string: plan 5 (binary 101) reads fields 0 and 2 as numbers,
// the next five as strings, then repeats.
void FuzzFieldReader(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::uint8_t plan = data[0];
  SequentialFieldReader reader(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  for (int field = 0; field < kMaxReads && !reader.AtEnd(); ++field) {
    const std::size_t before = reader.position();
    try {
      if ((plan >> (field % 8)) & 1) {
        reader.ReadNumber();
      } else {
        Require(reader.ReadString().size() <= kMaxFieldBytes, "a string field above 255 bytes");
      }
    } catch (const FieldError& error) {
      // 62 is input past the end, which is right only when nothing is left to read; 6 is a number
      // out of range.
      Require(error.code() == 62 || error.code() == 6, "a field error of an unknown code");
      if (error.code() == 6) throw;  // the program stops there too
      Require(reader.AtEnd(), "input past end with data left");
      return;
    }
    Require(reader.position() > before, "a read that took no byte");
    Require(reader.position() <= size - 1, "a read beyond the data");
  }
  // Once the data is used up, one more read has to fail with 62. An input of the plan byte alone
  // comes straight here.
  try {
    reader.ReadString();
  } catch (const FieldError& error) {
    Require(error.code() == 62, "the read after the data failed with the wrong code");
    return;
  }
  Require(false, "a string read past the end of the data");
}

void FuzzMessageTable(const std::uint8_t* data, std::size_t size) {
  MemoryMachine machine;
  machine.files.files[kMessageFileName] = std::string(reinterpret_cast<const char*>(data), size);
  Program program(machine.platform());
  try {
    MessageTableLoader(program);
  } catch (const ProgramError& error) {
    RequireFileErrorCode(error);
    throw;
  }
  // Message numbers and headings both count from 1, so element 0 of the headings is not looked at.
  for (int n = 1; n <= kMessageSlots; ++n) {
    Require(Message(program, n).size() <= kMaxFieldBytes, "a message above 255 bytes");
  }
  for (int n = 1; n <= 2; ++n) {
    Require(program.messages.headings[n].text.size() <= kMaxFieldBytes,
            "a heading above 255 bytes");
  }
}

void FuzzSettings(const std::uint8_t* data, std::size_t size) {
  MemoryMachine machine;
  machine.files.files[kSettingsFileName] = std::string(reinterpret_cast<const char*>(data), size);
  Program program(machine.platform());
  try {
    SettingsLoader(program);
  } catch (const ProgramError& error) {
    RequireFileErrorCode(error);
    // A failed load must leave these texts as empty as in a new Program, so the loader may store
    // them only after the whole file has been read.
    const Settings& s = program.settings;
    Require(s.messagePrefix.empty() && s.fatalPrefix.empty() && s.fatalSuffix.empty() &&
                s.infoText.empty(),
            "a failed settings load stored a setting");
    throw;
  }
}

// Byte 0 is the choice, bytes 1 and 2 the length of the first file, low byte first, and the rest
// is the two files end to end. The bytes 2, 3, 0 and then "abcde" give choice 2, "abc" and "de". A
// length beyond the input is cut to it, which leaves the second file empty; inputs shorter than
// three bytes give two empty files.
FuzzFiles SplitFuzzFiles(std::span<const std::uint8_t> input) {
  FuzzFiles files;
  if (input.empty()) return files;
  files.choice = input[0];
  std::size_t length = input.size() > 1 ? input[1] : 0;
  if (input.size() > 2) length |= static_cast<std::size_t>(input[2]) << 8;
  const std::size_t start = std::min<std::size_t>(3, input.size());
  const std::size_t split = std::min(input.size(), start + length);
  const auto* bytes = reinterpret_cast<const char*>(input.data());
  files.first.assign(bytes + start, bytes + split);
  files.second.assign(bytes + split, bytes + input.size());
  return files;
}

// Loads a word file and a text file made from one input, compares the list with ParseWordFile's
// reading of the same bytes, then looks up and shows the entries one by one.
void FuzzWordFiles(const std::uint8_t* data, std::size_t size) {
  const FuzzFiles input = SplitFuzzFiles({data, size});
  MemoryMachine machine;
  machine.files.files["WORDS.DAT"] = input.first;
  machine.files.files["TEXT.DAT"] = input.second;
  Program program(machine.platform());
  WordList& words = program.words;
  words.wordFileName = "WORDS.DAT";
  words.textFileName = "TEXT.DAT";
  // Any width whose three lines fit in a record, the collections' own among them.
  words.textLineWidth =
      static_cast<int16_t>(1 + input.choice % (kTextRecordLength / kLinesPerTextRecord));
  // The loader must record this number in loadedCollection, which is checked after the load.
  program.shell.requestCode = 1;
  program.shell.textColumn = 1;
  // The loader and the tools read the word file through one parser: they must agree.
  const WordFileContents parsed = ParseWordFile(input.first);
  try {
    LoadWordList(program);
  } catch (const ProgramError& error) {
    RequireFileErrorCode(error);
    // A failed load is accepted only if the parser stopped as well, and with the same code.
    Require(parsed.stop && parsed.stop->code == error.code(),
            "the loader stopped where the word file's parser did not");
    throw;
  }
  Require(!parsed.stop && static_cast<int>(parsed.entries.size()) == words.entryCount,
          "the loader read other entries than the word file's parser");
  Require(words.entryCount >= 0 && words.entryCount <= kWordListLimit,
          "a word list longer than entry numbers reach");
  Require(words.loadedCollection == 1, "a loaded list that does not say which it is");

  // Entries beyond a few thousand add nothing the first ones do not show.
  const int shown = std::min(words.entryCount, 2000);
  for (int entry = 1; entry <= shown; ++entry) {
    // The list counts entries from 1 and the parser's vector from 0, so entry 1 is compared with
    // parsed.entries[0].
    const WordFileEntry& read = parsed.entries[static_cast<std::size_t>(entry - 1)];
    Require(words.entryWord[entry] == read.word && words.entryLineCount[entry] == read.lineCount,
            "a loaded entry that is not the one the word file's parser read");
    Require(words.entryWord[entry].size() <= kMaxFieldBytes, "a word above 255 bytes");
    program.field.fieldText = words.entryWord[entry];
    FindEntry(program);
    // Words may repeat, and the search may then settle on an earlier entry. The rule is therefore
    // an entry no later than this one with the same word, not this very entry.
    Require(words.entryNotFound == 0 && words.currentEntry >= 1 && words.currentEntry <= entry &&
                words.entryWord[words.currentEntry] == words.entryWord[entry],
            "an entry not found by its own word");

    for (const int16_t printing : {int16_t{0}, int16_t{1}}) {
      // Set again on each pass, because FindEntry may have chosen an earlier duplicate and this
      // entry's own text is the one to show.
      words.currentEntry = static_cast<int16_t>(entry);
      words.printingActive = printing;
      words.outputLine = 0;
      try {
        // The callback puts outputLine back to 0, as a fresh screen would, and returns at once, so
        // no key is waited for.
        ShowEntryTextPaged(program, kScreenRows, [](Program& p) {
          p.words.outputLine = 0;
          return true;
        });
      } catch (const ProgramError& error) {
        // Only a negative record number stops an entry's text.
        Require(error.code() == kErrorIllegalFunctionCall,
                "an entry's text failed with code " + std::to_string(error.code()));
        // Such an entry is no failure of the run: the other printing mode and the later entries
        // are still tried.
        continue;
      }
      Require(words.linesShown == EntryLinesToShow(program, entry),
              "an entry showed another number of lines than it has");
      Require(words.outputLine <= kScreenRows, "a text line below the screen");
    }
  }
  // Looks over the record reads of the whole run, so a record number below 1 must have been
  // refused before it reached the file.
  for (const auto& [name, record] : machine.files.recordReads) {
    Require(record >= 1, "a text record read before the first");
  }
}

// Errors that stand for bad data end the run quietly. An exception of another type is not caught
// here and goes on to the caller.
void RunFuzzEntry(FuzzEntry entry, const std::string& input) {
  try {
    entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  } catch (const ProgramError&) {
  } catch (const FieldError&) {
  }
}

namespace {

// Names are matched exactly and the first match wins, so each must stay unique.
const FuzzTarget kFuzzTargets[] = {
    {"field_reader", FuzzFieldReader},
    {"message_table", FuzzMessageTable},
    {"settings", FuzzSettings},
    {"word_files", FuzzWordFiles},
    {"handoff_file", FuzzHandOffFile},
    {"key_decoder", FuzzKeyDecoder},
    {"command_line", FuzzCommandLine},
    {"printer_destination", FuzzPrinterDestination},
    {"command_words", FuzzCommandWords},
    {"printed_sheets", FuzzPrintedSheets},
    {"painter", FuzzPainter},
    {"data_source", FuzzDataSource},
    {"package_check", FuzzPackageCheck},
    {"package_dump", FuzzPackageDump},
    {"printed_pdf", FuzzPrintedPdf},
    {"terminfo", FuzzTerminfo},
    {"sibling_head", FuzzSiblingHead},
    {"import_tsv", FuzzImportTsv},
    {"import_csv", FuzzImportCsv},
    {"import_json", FuzzImportJson},
    {"script", FuzzScript},
};

}  // namespace

// The span views a static array, so it stays valid for as long as the program runs.
std::span<const FuzzTarget> FuzzTargets() {
  return kFuzzTargets;
}

FuzzEntry FuzzEntryNamed(const std::string& name) {
  for (const FuzzTarget& target : kFuzzTargets) {
    if (name == target.name) return target.entry;
  }
  // Null means that no entry has this name, so the caller has to test the result before calling
  // it.
  return nullptr;
}

}  // namespace wordview
