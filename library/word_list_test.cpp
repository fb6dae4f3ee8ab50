/*
 * Runs the word list against a MemoryMachine, whose files, screen, keyboard and printer can be
 * inspected afterwards. WordListTest puts a word file into the machine, selects a collection and
 * calls LoadWordList, then checks the arrays, counts and errors. EntryTextTest builds on it: it
 * loads an empty list beside a text file of nine recognizable records, writes entry 1 by hand and
 * calls ShowEntryText, so that a row or printed line can be traced to its record. Entries and
 * slots count from 1; index 0 of the arrays is spare.
 */
#include "library/word_list.h"

#include "library/printer_channel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "testing/raises_program_error.h"

namespace wordview {
namespace {

constexpr int kWidthD = kCollectionDLineWidth;

class WordListTest : public testing::Test {
 protected:
  void SelectCollectionD() {
    program.shell.requestCode = kCollectionDCode;
    program.words.wordFileName = kCollectionDWordFile;
    program.words.textFileName = kCollectionDTextFile;
    program.words.textLineWidth = kWidthD;
  }
  void SelectCollectionR() {
    program.shell.requestCode = kCollectionRCode;
    program.words.wordFileName = kCollectionRWordFile;
    program.words.textFileName = kCollectionRTextFile;
    program.words.textLineWidth = kCollectionRLineWidth;
  }

  // Loads collection D from the given word file; returns the error code, or 0.
  int LoadD(const std::string& wordFile, Step* step = nullptr) {
    machine.files.files[kCollectionDWordFile] = wordFile;
    SelectCollectionD();
    // LoadWordList returns at once when requestCode equals loadedCollection; clearing it makes the
    // file be read anew, even for the collection already in memory.
    program.words.loadedCollection = 0;
    try {
      LoadWordList(program);
    } catch (const ProgramError& error) {
      if (step) *step = error.step();
      return error.code();
    }
    return 0;
  }

  // The program works through the machine's platform, so the machine stands first: members are
  // built in order of declaration and destroyed in reverse.
  MemoryMachine machine;
  Program program{machine.platform()};
};

// `count` entries W00001, W00002, ... of one line each in record 1.
std::string GeneratedWordFile(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    // Pads the number to five digits, 7 giving W00007; the min keeps the unsigned subtraction from
    // wrapping when a number has more than five digits.
    bytes += "W" + std::string(5 - std::min<std::size_t>(5, number.size()), '0') + number;
    bytes += ",1,1,0,0,0,0,0,0,0\r\n";
  }
  return bytes;
}

TEST_F(WordListTest, WordFileEndsAndFaults) {
  const std::string entry = "CAT,3,12,0,0,0,0,0,0,0";
  // DOG stands in a literal of its own after the end mark because a hex escape takes every hex
  // digit that follows, and \x1aD would be one escape. An empty line after the last entry is read
  // as an empty word, so the load fails at the line count that should follow it.
  struct Case {
    const char* name;
    std::string bytes;
    int error;       // 0 when the load succeeds
    int entryCount;  // when it does
  } cases[] = {
      {"empty file", "", 0, 0},
      {"only the end mark", "\x1a", 0, 0},
      {"last field followed by the end", entry, 0, 1},
      {"last field followed by a line end", entry + "\r\n", 0, 1},
      {"line end and end mark", entry + "\r\n\x1a", 0, 1},
      {"end mark hides what follows", entry + "\r\n\x1a" + "DOG,1", 0, 1},
      {"empty line after the last entry", entry + "\r\n\r\n", kErrorInputPastEnd, 0},
      {"ends inside an entry", entry + "\r\nDOG,3,4", kErrorInputPastEnd, 0},
      {"number out of range", "CAT,40000,12,0,0,0,0,0,0,0", kErrorOverflow, 0},
  };
  for (const Case& c : cases) {
    Step step{};
    EXPECT_EQ(LoadD(c.bytes, &step), c.error) << c.name;
    if (c.error != 0) {
      EXPECT_EQ(step, Step::kWordFieldRead) << c.name;
      // After a failure entryCount still holds the count of an earlier load, because LoadWordList
      // sets it only once all entries are stored; so it is not compared here.
      continue;
    }
    EXPECT_EQ(program.words.entryCount, c.entryCount) << c.name;
    EXPECT_EQ(program.words.loadedCollection, 1) << c.name;
    if (c.entryCount == 1) {
      EXPECT_EQ(program.words.entryWord[1], "CAT") << c.name;
      EXPECT_EQ(program.words.entryLineCount[1], 3) << c.name;
      EXPECT_EQ(program.words.entryTextRefs[1][1], 12) << c.name;
    }
  }
}

TEST_F(WordListTest, MissingWordFileIsFileNotFound) {
  SelectCollectionD();
  // The text file is opened before the word file is read, so the error carries the word file's
  // step only once that opening has succeeded. loadedCollection keeps its 0, and a later call
  // tries the load again.
  ASSERT_TRUE(
      RaisesProgramError([&] { LoadWordList(program); }, kErrorFileNotFound, Step::kWordFileOpen));
  EXPECT_EQ(program.words.loadedCollection, 0);
}

TEST_F(WordListTest, EntriesSpanLinesAndKeepTheirFields) {
  // The line structure carries no meaning: an entry may run over several lines, and two
  // entries may share one.
  ASSERT_EQ(
      LoadD("\"ONE, TWO\",4,7\r\n9,0,0,0,0,0,0\r\nB,-1,1,2,3,4,5,6,7,8,C,0,&H10,0,0,0,0,0,0,0"), 0);
  const WordList& words = program.words;
  ASSERT_EQ(words.entryCount, 3);
  EXPECT_EQ(words.entryWord[1], "ONE, TWO");
  EXPECT_EQ(words.entryLineCount[1], 4);
  EXPECT_EQ(words.entryTextRefs[1][1], 7);
  EXPECT_EQ(words.entryTextRefs[1][2], 9);
  EXPECT_EQ(words.entryTextRefs[1][3], 0);
  EXPECT_EQ(words.entryWord[2], "B");
  EXPECT_EQ(words.entryLineCount[2], -1);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(words.entryTextRefs[2][k], k) << "slot " << k;
  EXPECT_EQ(words.entryWord[3], "C");
  EXPECT_EQ(words.entryTextRefs[3][1], 16);
}

TEST_F(WordListTest, MissingTextFileIsCreatedEmpty) {
  ASSERT_EQ(LoadD("CAT,3,1,0,0,0,0,0,0,0"), 0);
  // Opening the text file for records creates it when it is missing, while a missing word file is
  // an error.
  ASSERT_TRUE(machine.files.files.count(kCollectionDTextFile));
  EXPECT_EQ(machine.files.files[kCollectionDTextFile], "");
  ASSERT_NE(program.words.textFile, nullptr);
  EXPECT_EQ(program.words.recordLine[1], std::string(kWidthD, '\0'));
}

TEST_F(WordListTest, WordFileIsReadOncePerChangeOfCollection) {
  machine.files.files[kCollectionDWordFile] = "DOG,1,1,0,0,0,0,0,0,0";
  machine.files.files[kCollectionRWordFile] = "1,1,1,0,0,0,0,0,0,0\r\n2,1,2,0,0,0,0,0,0,0";
  auto reads = [&](const char* name) { return machine.files.wholeReads[name]; };

  SelectCollectionD();
  LoadWordList(program);
  LoadWordList(program);
  EXPECT_EQ(reads(kCollectionDWordFile), 1);
  EXPECT_EQ(machine.files.recordOpens[kCollectionDTextFile], 1);
  EXPECT_EQ(program.words.entryCount, 1);

  SelectCollectionR();
  LoadWordList(program);
  EXPECT_EQ(reads(kCollectionRWordFile), 1);
  EXPECT_EQ(program.words.entryCount, 2);
  EXPECT_EQ(program.words.entryWord[1], "1");
  EXPECT_EQ(program.words.loadedCollection, 2);

  // Only one collection is kept in memory, so going back to D reads its word file and opens its
  // text file a second time. The arrays keep the second entry of R, but entryCount drops to 1 and
  // hides it.
  SelectCollectionD();
  LoadWordList(program);
  EXPECT_EQ(reads(kCollectionDWordFile), 2);
  EXPECT_EQ(machine.files.recordOpens[kCollectionDTextFile], 2);
  EXPECT_EQ(program.words.entryCount, 1);
  EXPECT_EQ(program.words.entryWord[1], "DOG");
}

TEST_F(WordListTest, MoreThanFiveHundredEntriesAreAllLoaded) {
  ASSERT_EQ(LoadD(GeneratedWordFile(1234)), 0);
  const WordList& words = program.words;
  ASSERT_EQ(words.entryCount, 1234);
  EXPECT_EQ(words.entryWord[1], "W00001");
  EXPECT_EQ(words.entryWord[500], "W00500");
  EXPECT_EQ(words.entryWord[501], "W00501");
  EXPECT_EQ(words.entryWord[1234], "W01234");
  EXPECT_EQ(words.entryTextRefs[1234][1], 1);
}

TEST_F(WordListTest, EntriesBeyondASixteenBitCountAreRefused) {
  ASSERT_EQ(LoadD(GeneratedWordFile(kWordListLimit)), 0);
  EXPECT_EQ(program.words.entryCount, 32767);
  EXPECT_EQ(program.words.entryWord[32767], "W32767");

  // The one entry too many stops the read at field 0, which StoreEntries reports as
  // kWordListTooLong; an overflow inside a field has the same code but the step kWordFieldRead.
  Step step{};
  EXPECT_EQ(LoadD(GeneratedWordFile(kWordListLimit + 1), &step), kErrorOverflow);
  EXPECT_EQ(step, Step::kWordListTooLong);
}

TEST_F(WordListTest, FindEntryMatchesWholeWordsByteForByte) {
  WordList& words = program.words;
  // The key "1" finds entry 4: the blanks in entries 1 and 2 count, and entry 5 is a later
  // duplicate. The empty key equals the spare slot 0, but the search starts at 1, so it is not
  // found.
  words.entryWord = {"", "1 ", " 1", "10", "1", "1"};
  words.entryCount = 5;
  struct Case {
    std::string key;
    int16_t entry;
    int16_t notFound;
  } cases[] = {
      {"1", 4, 0}, {"10", 3, 0}, {" 1", 2, 0}, {"2", 6, 1},  // left at entryCount + 1
      {"", 6, 1},
  };
  for (const Case& c : cases) {
    program.field.fieldText = c.key;
    FindEntry(program);
    EXPECT_EQ(words.currentEntry, c.entry) << "'" << c.key << "'";
    EXPECT_EQ(words.entryNotFound, c.notFound) << "'" << c.key << "'";
  }

  words.entryCount = 0;  // the words above stay from an earlier load
  program.field.fieldText = "1";
  FindEntry(program);
  EXPECT_EQ(words.entryNotFound, 1);
}

// Entry texts on the screen. Record r holds lines "r<r> l<j>" padded with dots to 75 bytes,
// and 31 bytes of '#' behind them that are never shown.
class EntryTextTest : public WordListTest {
 protected:
  // Three lines of 75 bytes are 225, so 31 more fill the record to 256. Loading an empty word file
  // opens this text file and leaves the list without entries, for Show to fill.
  void SetUp() override {
    std::string text;
    for (int r = 1; r <= 9; ++r) {
      for (int j = 1; j <= 3; ++j) text += Line(r, j);
      text += std::string(256 - 3 * kWidthD, '#');
    }
    machine.files.files[kCollectionDTextFile] = text;
    ASSERT_EQ(LoadD(""), 0);
    program.shell.textColumn = 3;
    program.video.writeAttribute = 0x1F;
  }

  static std::string Line(int record, int line) {
    std::string text = "r" + std::to_string(record) + " l" + std::to_string(line);
    return text + std::string(kWidthD - text.size(), '.');
  }

  // Makes entry 1 of the list and shows it from row outputLine + 1.
  void Show(int16_t lineCount, std::vector<int16_t> refs, int16_t outputLine = 0) {
    // The arrays need two elements for one entry, since index 0 is spare. The slots are cleared
    // before the new references go in, so that those of an earlier case do not stay behind them.
    WordList& words = program.words;
    words.entryWord.resize(2);
    words.entryLineCount.resize(2);
    words.entryTextRefs.resize(2);
    words.entryWord[1] = "WORD";
    words.entryLineCount[1] = lineCount;
    words.entryTextRefs[1] = {};
    for (std::size_t k = 0; k < refs.size(); ++k) words.entryTextRefs[1][k + 1] = refs[k];
    words.entryCount = 1;
    words.currentEntry = 1;
    words.outputLine = outputLine;
    ShowEntryText(program);
  }

  std::string Row(int row) const { return machine.screen.state().RowBytes(row, 3, kWidthD); }
};

// A count of 4 takes record 4 whole and one line of record 2. The zero in slot 3 ends the entry,
// so the 7 behind it is not read and a count of 7 still gives six lines. A count of 0 shows all
// three lines of the eight records, 24 in all.
TEST_F(EntryTextTest, LinesComeFromTheRecordsInSlotOrder) {
  struct Case {
    const char* name;
    int16_t lineCount;
    std::vector<int16_t> refs;
    std::vector<std::pair<int, int>> lines;  // record and line of each row from row 1
  } cases[] = {
      {"count 4, slots r1 r2 0", 4, {4, 2, 0, 7}, {{4, 1}, {4, 2}, {4, 3}, {2, 1}}},
      {"count 7, slots r1 r2 0", 7, {4, 2, 0, 7}, {{4, 1}, {4, 2}, {4, 3}, {2, 1}, {2, 2}, {2, 3}}},
      {"count 0, eight slots", 0, {1, 2, 3, 4, 5, 6, 7, 8}, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2},
                                                             {2, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 1},
                                                             {4, 2}, {4, 3}, {5, 1}, {5, 2}, {5, 3},
                                                             {6, 1}, {6, 2}, {6, 3}, {7, 1}, {7, 2},
                                                             {7, 3}, {8, 1}, {8, 2}, {8, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.screen.ClearScreen();
    Show(c.lineCount, c.refs);
    int rows = static_cast<int>(c.lines.size());
    for (int row = 1; row <= rows; ++row) {
      auto [record, line] = c.lines[row - 1];
      EXPECT_EQ(Row(row), Line(record, line)) << "row " << row;
      EXPECT_EQ(machine.screen.state().At(row, 3).attribute, 0x1F) << "row " << row;
      // The text fills columns 3 to 77, so 2 and 78 are the cells just outside it.
      EXPECT_EQ(machine.screen.state().At(row, 2).character, ' ') << "row " << row;
      EXPECT_EQ(machine.screen.state().At(row, 78).character, ' ') << "row " << row;
    }
    if (rows < kScreenRows) {
      EXPECT_EQ(Row(rows + 1), std::string(kWidthD, ' '));
    }
    EXPECT_EQ(program.words.outputLine, rows);
    EXPECT_EQ(program.words.linesShown, rows);
  }
}

TEST_F(EntryTextTest, PrinterLinesAreTwoBlanksAndTheWholeField) {
  program.words.printingActive = 1;
  Show(4, {4, 2}, 7);
  std::string expected;
  for (auto [record, line] : {std::pair{4, 1}, {4, 2}, {4, 3}, {2, 1}}) {
    expected += "  " + Line(record, line) + "\r\n";
  }
  // Printed lines are collected before they are sent, so the flush must come before the bytes are
  // compared.
  FlushPrinterOutput(program);
  EXPECT_EQ(machine.printer.bytes(), expected);
  EXPECT_EQ(program.words.outputLine, 11);
  EXPECT_EQ(machine.screen.state().RowText(8), std::string(80, ' '));
}

TEST_F(EntryTextTest, StartsBelowOutputLine) {
  Show(2, {3}, 10);
  EXPECT_EQ(Row(10), std::string(kWidthD, ' '));
  EXPECT_EQ(Row(11), Line(3, 1));
  EXPECT_EQ(Row(12), Line(3, 2));
  EXPECT_EQ(program.words.outputLine, 12);
}

TEST_F(EntryTextTest, RecordBeyondTheEndShowsZeroBytes) {
  Show(2, {20});
  EXPECT_EQ(Row(1), std::string(kWidthD, '\0'));
  EXPECT_EQ(Row(2), std::string(kWidthD, '\0'));
}

TEST_F(EntryTextTest, NegativeRecordIsIllegalFunctionCall) {
  ASSERT_TRUE(RaisesProgramError(
      [&] {
        // Six lines need a second record, so the reference -1 is reached; ReadTextRecord raises
        // the error before asking the file for it.
        Show(6, {2, -1});
      },
      kErrorIllegalFunctionCall, Step::kTextRecordRead));
  EXPECT_EQ(Row(3), Line(2, 3));  // the record before it was shown whole
}

TEST_F(EntryTextTest, KeysDuringTheLines) {
  // A plain key is taken and dropped; the special key after it stops the entry before its
  // next line.
  machine.keyboard.TypeAhead("x").TypeAhead("\x12");
  Show(6, {2, 3});
  EXPECT_EQ(Row(1), Line(2, 1));
  EXPECT_EQ(Row(2), std::string(kWidthD, ' '));
  EXPECT_EQ(program.keys.specialKey, kSpecialLeave);
  EXPECT_EQ(machine.keyboard.taken(), (std::vector<std::string>{"x", "\x12"}));
  // Both line counters go up before the keyboard is polled, so the second line is counted though
  // the key kept it from being written.
  EXPECT_EQ(program.words.linesShown, 2);
}

TEST_F(EntryTextTest, PlainKeysAreDroppedAndEveryLineIsWritten) {
  machine.keyboard.TypeAhead("a").TypeAhead(ExtendedKey(72)).TypeAhead("\r");
  Show(6, {2, 3}, 10);
  for (int row = 11; row <= 16; ++row) {
    EXPECT_EQ(Row(row), Line(row <= 13 ? 2 : 3, (row - 11) % 3 + 1)) << "row " << row;
  }
  EXPECT_EQ(program.keys.specialKey, kSpecialNone);
  // On the screen the keyboard is polled before every line, one key at a time, so the first three
  // lines take the three keys.
  EXPECT_EQ(machine.keyboard.taken().size(), 3u);
}

TEST_F(EntryTextTest, EntryTheListDoesNotHoldShowsNothing) {
  // An empty collection R loaded after collection D: entry 1 above entryCount is what the
  // earlier load left there.
  ASSERT_EQ(LoadD("CAT,3,1,0,0,0,0,0,0,0"), 0);
  machine.files.files[kCollectionRWordFile] = "";
  SelectCollectionR();
  LoadWordList(program);
  ASSERT_EQ(program.words.entryCount, 0);
  ASSERT_EQ(program.words.entryWord[1], "CAT");
  program.words.currentEntry = 1;
  program.words.outputLine = 0;
  ShowEntryText(program);
  EXPECT_EQ(program.words.linesShown, 0);
  EXPECT_EQ(program.words.outputLine, 0);
  // Entry 1 still names record 1 from the earlier load; that no record was read shows the entry
  // number is checked against entryCount before its references are used.
  EXPECT_TRUE(machine.files.recordReads.empty());
}

}  // namespace
}  // namespace wordview
