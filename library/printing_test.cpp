#include "library/printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "library/word_list.h"
#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "testing/screen_golden.h"
#include "testing/test_collection.h"

namespace wordview {
namespace {

constexpr int kWidth = kCollectionDLineWidth;

// The expected printer stream of a job, written out piece by piece as the printed page is
// laid down.
class Stream {
 public:
  Stream& TestLine() { return Add("\r\n"); }
  Stream& Header(const std::string& title, int page) {
    return Add(
        "\x0E\x1B"
        "E" +
        title +
        "\x14"
        "              PAGE " +
        std::to_string(page) +
        " \r\n"
        "\x12\x1B"
        "F\r\n\n\r\n");
  }
  Stream& Word(const std::string& word) {
    return Add(
        "\x1B"
        "E\r\n" +
        word +
        "\r\n\x1B"
        "F");
  }
  Stream& Line(const std::string& text) { return Add("  " + Field(text) + "\r\n"); }
  Stream& Advance(int lineFeeds) { return Add(std::string(lineFeeds, '\n') + "\r\n"); }
  Stream& Add(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

  // A line as its 75-byte field holds it.
  static std::string Field(const std::string& text) {
    return text + std::string(kWidth - text.size(), ' ');
  }

 private:
  std::string bytes_;
};

struct TestEntry {
  std::string word;
  std::vector<std::string> lines;
  int lineCount = -1;  // the count the word file gives; -1: the number of lines
};

// Entries named E1, E2, ... of `lineCount` lines each, their lines "E1 line 1", ...
std::vector<TestEntry> Entries(int count, int lineCount, int firstNumber = 1) {
  std::vector<TestEntry> entries;
  for (int n = firstNumber; n < firstNumber + count; ++n) {
    TestEntry entry{"E" + std::to_string(n), {}};
    for (int l = 1; l <= lineCount; ++l) {
      entry.lines.push_back(entry.word + " line " + std::to_string(l));
    }
    entries.push_back(entry);
  }
  return entries;
}

// The stream of the entries' word blocks and lines.
Stream& AddEntries(Stream& stream, const std::vector<TestEntry>& entries) {
  for (const TestEntry& entry : entries) {
    stream.Word(entry.word);
    for (const std::string& line : entry.lines) stream.Line(line);
  }
  return stream;
}

// Forwards to the memory keyboard, counting the looks that do not wait.
class CountedKeyboard : public KeyboardInput {
 public:
  explicit CountedKeyboard(KeyboardInput& keyboard) : keyboard_(keyboard) {}
  std::string LookForKey() override {
    ++looks;
    return keyboard_.LookForKey();
  }
  std::string WaitForKey() override { return keyboard_.WaitForKey(); }

  int looks = 0;

 private:
  KeyboardInput& keyboard_;
};

// Forwards to the memory printer, keeping the screen as it was at every write, and fails
// the writes that hold a given text.
class WatchedPrinter : public PrinterPort {
 public:
  explicit WatchedPrinter(MemoryMachine& machine) : machine_(machine) {}
  void Write(std::string_view bytes) override {
    screens.push_back(machine_.screen.state());
    writeCounts.push_back(machine_.clock.total());
    if (failText && bytes.find(*failText) != std::string_view::npos && failuresLeft > 0) {
      --failuresLeft;
      throw PrinterFailure(failCondition);
    }
    machine_.printer.Write(bytes);
    writeSizes.push_back(bytes.size());
  }
  bool TakesPagesTogether() const override { return machine_.printer.TakesPagesTogether(); }
  // A slow destination: the first wait ends because `keyWhileTaking` arrives (when there is
  // one); the first `takeFailures` waits fail as a spooler that ends without its input does.
  bool AwaitTaken() override { return Waited(); }
  bool FinishJob() override {
    if (!Waited()) return false;
    EndJob();
    return true;
  }
  void EndJob() override { machine_.printer.EndJob(); }
  void CancelJob() override { machine_.printer.CancelJob(); }

  bool Waited() {
    awaitedAt.push_back(machine_.printer.bytes().size());
    if (takeFailures > 0) {
      --takeFailures;
      throw PrinterFailure(PrinterCondition::kDeviceFault);
    }
    if (!keyWhileTaking.empty()) {
      machine_.keyboard.TypeAtCount(machine_.clock.total(), keyWhileTaking);
      keyWhileTaking.clear();
      return false;
    }
    return true;
  }

  std::vector<ScreenSnapshot> screens;
  std::vector<long> writeCounts;        // the clock at every write
  std::vector<std::size_t> writeSizes;  // the bytes of every write taken
  std::vector<std::size_t> awaitedAt;   // the bytes printed at every wait for the printer
  std::string keyWhileTaking;
  int takeFailures = 0;
  std::optional<std::string> failText;
  PrinterCondition failCondition = PrinterCondition::kOutOfPaper;
  int failuresLeft = 0;

 private:
  MemoryMachine& machine_;
};

// A print job on the memory machine, with the messages, colours and files of collection D.
struct Job {
  Job() {
    const char* texts[][2] = {
        {"4", "The listing goes to the printer."},
        {"5", "Put paper at the top of a sheet."},
        {"6", "Press a key to print."},
        {"7", "PRINTING THE WORD LIST"},
        {"8", "Ctrl+R stops"},
        {"9", "WORD LIST"},
        {"27", "The printer does not answer."},
        {"28", "The printer is out of paper."},
        {"29", "There is no printer."},
        {"30", "THE WORDS"},
    };
    for (auto& [number, text] : texts) program.messages.messages[std::stoi(number)] = text;
    program.colours.backgroundColour = 1;
    program.colours.textColour = 7;
    program.colours.emphasisColour = 14;
    program.colours.highlightColour = 15;
    program.colours.highlightBackground = 4;
    // The collection D menu hands over with its normal colours selected.
    program.video.writeAttribute = 1 * 16 + 7;
    program.shell.requestCode = kCollectionDCode;
    program.words.wordFileName = kCollectionDWordFile;
    program.words.textFileName = kCollectionDTextFile;
    program.words.textLineWidth = kWidth;
  }

  // Writes the word and text files of the entries and loads them.
  void Load(const std::vector<TestEntry>& entries) {
    std::vector<TestCollectionEntry> collection;
    for (const TestEntry& entry : entries) {
      collection.push_back({entry.word, entry.lines, entry.lineCount});
    }
    InstallTestCollection(machine.files, 'D', collection);
    LoadWordList(program);
  }

  // The job is left as every way out leaves it, with `jobs` ends of a job and `cancelled`
  // jobs dropped.
  void ExpectLeft(int jobs = 1, int cancelled = 0) const {
    EXPECT_EQ(program.words.printingActive, 0);
    EXPECT_FALSE(program.printJob.armed);
    EXPECT_EQ(machine.printer.jobsEnded(), jobs);
    EXPECT_EQ(machine.printer.jobsCancelled(), cancelled);
  }

  const std::string& bytes() const { return machine.printer.bytes(); }

  MemoryMachine machine;
  WatchedPrinter printer{machine};
  CountedKeyboard keyboard{machine.keyboard};
  Platform platform{machine.screen,   keyboard,      printer,      machine.handOff,
                    machine.launcher, machine.clock, machine.files};
  Program program{platform};
};

TEST(PrintListTest, AnEmptyListPrintsTheTestLineAndTheFirstHeader) {
  Job job;
  job.Load({});
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  EXPECT_EQ(job.bytes(), Stream().TestLine().Header("THE WORDS", 1).bytes());
  EXPECT_EQ(job.program.printJob.pageNumber, 2);
  job.ExpectLeft();
}

TEST(PrintListTest, TenEntriesOfThreeLinesFillAPage) {
  Job job;
  std::vector<TestEntry> entries = Entries(11, 3);
  job.Load(entries);
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  Stream expected;
  expected.TestLine().Header("THE WORDS", 1);
  AddEntries(expected, {entries.begin(), entries.begin() + 10});
  // outputLine is 54 after ten entries: 65 - 54 line feeds reach the next sheet.
  expected.Advance(11).Header("THE WORDS", 2);
  AddEntries(expected, {entries.begin() + 10, entries.end()});
  EXPECT_EQ(job.bytes(), expected.bytes());
  EXPECT_EQ(job.program.words.outputLine, 9);
  job.ExpectLeft();
}

// A printer gets each page in a write of its own, the test line before them; a file takes the
// same bytes in writes of 64 KB, the rest at the end.
TEST(PrintListTest, APrinterGetsAWriteAPageAndAFileOneOf64KB) {
  std::vector<TestEntry> entries = Entries(600, 3);  // 60 pages
  std::string bytes[2];
  for (bool together : {false, true}) {
    SCOPED_TRACE(together ? "pages together" : "a page at a time");
    Job job;
    job.machine.printer.takesPagesTogether = together;
    job.Load(entries);
    job.machine.keyboard.Type("\r");
    PrintList(job.program);
    bytes[together] = job.bytes();
    const std::vector<std::size_t>& sizes = job.printer.writeSizes;
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_EQ(sizes.front(), 2u) << "the test line alone";
    const std::size_t pageBytes = bytes[together].size() / 60;
    for (std::size_t i = 1; i + 1 < sizes.size(); ++i) {
      if (together) {
        EXPECT_GE(sizes[i], 64u * 1024) << "write " << i;
        EXPECT_LT(sizes[i], 64u * 1024 + 100) << "write " << i;
      } else {
        EXPECT_NEAR(static_cast<double>(sizes[i]), static_cast<double>(pageBytes), 100.0)
            << "write " << i;
      }
    }
    EXPECT_EQ(sizes.size(), together ? 2 + bytes[together].size() / (64 * 1024) : 61u);
  }
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(PrintListTest, AnEntryEndingAtTheBreakStaysAndOnePastItMoves) {
  struct Case {
    int lastLines;  // after nine entries of 3 lines, outputLine is 49
    bool newPage;
  };
  for (Case c : {Case{6, false}, Case{7, true}}) {
    SCOPED_TRACE(c.lastLines);
    Job job;
    std::vector<TestEntry> entries = Entries(9, 3);
    std::vector<TestEntry> last = Entries(1, c.lastLines, 10);
    entries.push_back(last[0]);
    job.Load(entries);
    job.machine.keyboard.Type("\r");
    PrintList(job.program);
    Stream expected;
    expected.TestLine().Header("THE WORDS", 1);
    AddEntries(expected, {entries.begin(), entries.begin() + 9});
    if (c.newPage) expected.Advance(65 - 49).Header("THE WORDS", 2);
    AddEntries(expected, last);
    EXPECT_EQ(job.bytes(), expected.bytes());
  }
}

// An entry whose word file says it has 0 lines shows all its lines without being weighed at
// the break, so the page can run past its last line; the next advance then feeds no line.
TEST(PrintListTest, APageThatRanPastItsEndAdvancesWithoutALineFeed) {
  Job job;
  std::vector<TestEntry> entries = Entries(1, 24);       // outputLine 30 after it
  std::vector<TestEntry> more = Entries(1, 13, 2);       // 45
  std::vector<TestEntry> uncounted = Entries(1, 24, 3);  // 71: its count says 0
  std::vector<TestEntry> last = Entries(1, 1, 4);
  uncounted[0].lineCount = 0;
  entries.insert(entries.end(), more.begin(), more.end());
  entries.insert(entries.end(), uncounted.begin(), uncounted.end());
  entries.insert(entries.end(), last.begin(), last.end());
  job.Load(entries);
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  Stream expected;
  expected.TestLine().Header("THE WORDS", 1);
  AddEntries(expected, {entries.begin(), entries.begin() + 3});
  expected.Advance(0).Header("THE WORDS", 2);
  AddEntries(expected, last);
  EXPECT_EQ(job.bytes(), expected.bytes());
  job.ExpectLeft();
}

TEST(PrintListTest, TextLinesAreSeventySevenCharactersAfterTheEmphasisOffCode) {
  Job job;
  job.Load({{"APPLE", {"a fruit", "round and red   "}}});
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  std::string firstLine =
      "\x1B"
      "F  a fruit" +
      std::string(kWidth - 7, ' ') + "\r\n";
  std::string secondLine = "  round and red" + std::string(kWidth - 13, ' ') + "\r\n";
  EXPECT_EQ(secondLine.size(), 77u + 2u);
  EXPECT_NE(job.bytes().find("APPLE\r\n" + firstLine + secondLine), std::string::npos)
      << job.bytes();
}

TEST(PrintListTest, LongWordsAndTitlesAreBrokenByTheChannel) {
  struct Case {
    const char* name;
    std::string title;
    std::string word;
    std::string header;  // the header's first line or lines
    std::string wordBlock;
  };
  // The E of ESC E counts as a printable character, so the title starts in column 2.
  const std::string t57(57, 'T');
  const std::string t58(58, 'T');
  const std::string t59(59, 'T');
  const std::string t62(62, 'T');
  const std::string w80(80, 'W');
  const std::string blockA =
      "\x1B"
      "E\r\nA\r\n\x1B"
      "F";
  const Case cases[] = {
      {"a word of 80 ends its line twice", "THE WORDS", w80,
       "\x0E\x1B"
       "ETHE WORDS\x14              PAGE 1 \r\n",
       "\x1B"
       "E\r\n" +
           w80 +
           "\r\n\r\n\x1B"
           "F"},
      {"a word of 81 takes two lines", "THE WORDS", w80 + "V",
       "\x0E\x1B"
       "ETHE WORDS\x14              PAGE 1 \r\n",
       "\x1B"
       "E\r\n" +
           w80 +
           "\r\nV\r\n\x1B"
           "F"},
      {"the header ends in column 79", t57, "A",
       "\x0E\x1B"
       "E" +
           t57 + "\x14              PAGE 1 \r\n",
       blockA},
      {"the page number's blank is the 80th character", t58, "A",
       "\x0E\x1B"
       "E" +
           t58 + "\x14              PAGE 1 \r\n\r\n",
       blockA},
      {"the page number and its blank do not fit in two columns", t59, "A",
       "\x0E\x1B"
       "E" +
           t59 + "\x14              PAGE\r\n 1 \r\n",
       blockA},
      {"PAGE goes to the next line when it does not fit", t62, "A",
       "\x0E\x1B"
       "E" +
           t62 + "\x14\r\n              PAGE 1 \r\n",
       blockA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job;
    job.program.messages.messages[30] = c.title;
    job.Load({{c.word, {"x"}}});
    job.machine.keyboard.Type("\r");
    PrintList(job.program);
    EXPECT_EQ(job.bytes(), "\r\n" + c.header +
                               "\x12\x1B"
                               "F\r\n\n\r\n" +
                               c.wordBlock + "  " + Stream::Field("x") + "\r\n");
  }
}

TEST(PrintListTest, TheDialogueAndTheBanner) {
  Job job;
  job.Load(Entries(1, 1));
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  ASSERT_EQ(job.machine.keyboard.waitScreens().size(), 1u);
  const ScreenSnapshot& dialogue = job.machine.keyboard.waitScreens()[0];
  EXPECT_EQ(dialogue.RowText(1, 36, 9), "WORD LIST");
  const int normal = 1 * 16 + 7;
  for (int i = 0; i < 3; ++i) {
    const std::string& message = job.program.messages.messages[4 + i];
    EXPECT_EQ(dialogue.RowText(16 + i, 10, static_cast<int>(message.size())), message);
    EXPECT_EQ(dialogue.At(16 + i, 10).attribute, normal);
  }
  EXPECT_EQ(job.program.shell.textColumn, 10);

  const ScreenSnapshot& banner = job.machine.screen.state();
  const int emphasis = 1 * 16 + 14;
  EXPECT_EQ(banner.RowText(3), std::string(80, '-'));
  EXPECT_EQ(banner.RowText(4, 1, 22), "PRINTING THE WORD LIST");
  EXPECT_EQ(banner.RowText(5, 1, 12), "Ctrl+R stops");
  EXPECT_EQ(banner.RowText(6), std::string(80, '-'));
  EXPECT_EQ(banner.RowText(20), std::string(80, ' '));
  for (int row : {3, 4, 5, 6, 20}) EXPECT_EQ(banner.At(row, 1).attribute, emphasis) << row;
  for (int row = 16; row <= 18; ++row) EXPECT_EQ(banner.RowText(row), std::string(80, ' '));
  EXPECT_EQ(banner.console, (ScreenPosition{7, 1}));
}

// Each printer condition with the message its prompt shows and the keyWaitRepeat of its pause.
struct ConditionCase {
  PrinterCondition condition;
  int message;
  int keyWaitRepeat;
};
constexpr ConditionCase kConditionCases[] = {
    {PrinterCondition::kTimeOut, 27, 1},
    {PrinterCondition::kDeviceFault, 27, 1},
    {PrinterCondition::kOutOfPaper, 28, 3},
    {PrinterCondition::kUnavailable, 29, 1},
};

// The prompt line of a printer error: one blank, the message and one blank from column 18.
std::string PromptAt(const ScreenSnapshot& screen, const std::string& message) {
  return screen.RowText(20, 18, static_cast<int>(message.size()) + 2);
}

TEST(PrinterErrorHandlerTest, EachConditionShowsItsMessageAndRetries) {
  for (const ConditionCase& c : kConditionCases) {
    for (int failures = 1; failures <= 3; ++failures) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.condition)) + ", failures " +
                   std::to_string(failures));
      Job job;
      std::vector<TestEntry> entries = Entries(2, 2);
      job.Load(entries);
      job.machine.printer.FailWrites(0, c.condition, failures);
      job.machine.keyboard.Type("\r");
      PrintList(job.program);

      const std::string& message = job.program.messages.messages[c.message];
      // The screen as each retried test line went out: the message under the title.
      for (int attempt = 1; attempt < std::min(failures + 1, 3); ++attempt) {
        const ScreenSnapshot& screen = job.printer.screens.at(attempt);
        EXPECT_EQ(PromptAt(screen, message), " " + message + " ");
        EXPECT_EQ(screen.At(20, 19).attribute, 4 * 16 + 15);
        EXPECT_EQ(screen.RowText(1, 36, 9), "WORD LIST");
      }
      if (failures < 3) {
        Stream expected;
        expected.TestLine().Header("THE WORDS", 1);
        EXPECT_EQ(job.bytes(), AddEntries(expected, entries).bytes());
      } else {
        // The third failure ends the job: no further message, nothing printed.
        EXPECT_EQ(job.bytes(), "");
        EXPECT_EQ(job.machine.printer.writes(), 3);
        EXPECT_EQ(PromptAt(job.machine.screen.state(), message), " " + message + " ");
      }
      EXPECT_EQ(job.program.printJob.printErrorCount, failures);
      EXPECT_EQ(job.program.shell.keyWaitRepeat, c.keyWaitRepeat);
      EXPECT_EQ(job.machine.keyboard.waits(), 1) << "no wait between message and retry";
      job.ExpectLeft();
    }
  }
}

TEST(PrinterErrorHandlerTest, OutOfPaperOnPageThreeStartsTheJobOver) {
  for (bool together : {false, true}) {
    SCOPED_TRACE(together ? "pages together" : "a page at a time");
    Job job;
    job.machine.printer.takesPagesTogether = together;
    std::vector<TestEntry> entries = Entries(25, 3);  // ten to a page
    job.Load(entries);
    job.printer.failText = "PAGE 3 ";  // the header of page 3
    job.printer.failCondition = PrinterCondition::kOutOfPaper;
    job.printer.failuresLeft = 1;
    job.machine.keyboard.Type("\r").Type("\r");
    PrintList(job.program);

    Stream whole;
    whole.TestLine().Header("THE WORDS", 1);
    AddEntries(whole, {entries.begin(), entries.begin() + 10}).Advance(11).Header("THE WORDS", 2);
    AddEntries(whole, {entries.begin() + 10, entries.begin() + 20}).Advance(11);
    whole.Header("THE WORDS", 3);
    AddEntries(whole, {entries.begin() + 20, entries.end()});
    // A printer is written to a page at a time: the first run up to the failed page 3, the
    // retried test line, then the whole job again. A file gets the pages in one write after
    // the test line, which fails whole.
    std::string firstRun =
        together
            ? Stream().TestLine().bytes()
            : whole.bytes().substr(0, whole.bytes().find(Stream().Header("THE WORDS", 3).bytes()));
    EXPECT_EQ(job.bytes(), firstRun + "\r\n" + whole.bytes());

    // The retried test line went out under the bare title and message 28.
    auto retry = std::find_if(job.printer.screens.begin(), job.printer.screens.end(),
                              [](const ScreenSnapshot& screen) {
                                return screen.RowText(20, 19, 28) == "The printer is out of paper.";
                              });
    ASSERT_NE(retry, job.printer.screens.end());
    EXPECT_EQ(retry->RowText(1, 36, 9), "WORD LIST");
    EXPECT_EQ(retry->RowText(3), std::string(80, ' ')) << "the banner is gone";
    // Then the dialogue came back and waited for its key.
    ASSERT_EQ(job.machine.keyboard.waitScreens().size(), 2u);
    EXPECT_EQ(job.machine.keyboard.waitScreens()[1].RowText(16, 10, 32),
              "The listing goes to the printer.");
    EXPECT_EQ(job.program.printJob.printErrorCount, 0);
    EXPECT_EQ(job.program.printJob.pageNumber, 4);
    EXPECT_EQ(job.program.shell.keyWaitRepeat, 3);
    job.ExpectLeft();
  }
}

// A destination that does not take the finished job (a spooler that refuses it, a PDF that
// cannot be finished) fails at the end of the job, and the job is recovered as after a
// failed write: the message under the bare title, the test line again, then the dialogue
// and the whole job once more.
TEST(PrinterErrorHandlerTest, AJobWhoseEndFailsIsRecoveredAsAFailedWrite) {
  for (const ConditionCase& c : kConditionCases) {
    SCOPED_TRACE(static_cast<int>(c.condition));
    Job job;
    std::vector<TestEntry> entries = Entries(3, 2);
    job.Load(entries);
    job.machine.printer.FailJobEnds(0, c.condition);
    job.machine.keyboard.Type("\r").Type("\r");
    PrintList(job.program);

    Stream whole;
    whole.TestLine().Header("THE WORDS", 1);
    AddEntries(whole, entries);
    EXPECT_EQ(job.bytes(), whole.bytes() + "\r\n" + whole.bytes());
    const std::string& message = job.program.messages.messages[c.message];
    const ScreenSnapshot& retry = job.printer.screens.at(job.printer.screens.size() / 2);
    EXPECT_EQ(PromptAt(retry, message), " " + message + " ");
    EXPECT_EQ(retry.RowText(3), std::string(80, ' ')) << "the banner is gone";
    ASSERT_EQ(job.machine.keyboard.waitScreens().size(), 2u);
    EXPECT_EQ(job.machine.keyboard.waitScreens()[1].RowText(16, 10, 32),
              "The listing goes to the printer.");
    EXPECT_EQ(job.program.printJob.printErrorCount, 0);
    EXPECT_EQ(job.program.shell.keyWaitRepeat, c.keyWaitRepeat);
    job.ExpectLeft(2);  // the failed end, then the job handed on whole
  }
}

TEST(PrinterErrorHandlerTest, TheErrorCountStartsAgainWithEachJob) {
  Job job;
  std::vector<TestEntry> entries = Entries(1, 1);
  job.Load(entries);
  job.machine.printer.FailAlways(PrinterCondition::kUnavailable);
  job.machine.keyboard.Type("\r").Type("\r");
  PrintList(job.program);
  EXPECT_EQ(job.machine.printer.writes(), 3);
  job.machine.printer.ClearFailures();
  job.machine.printer.FailWrites(3, PrinterCondition::kUnavailable, 2);
  PrintList(job.program);
  Stream expected;
  expected.TestLine().Header("THE WORDS", 1);
  EXPECT_EQ(job.bytes(), AddEntries(expected, entries).bytes());
  job.ExpectLeft(2);
}

TEST(PrintListTest, ASpecialKeyEndsTheJobWhereItIsPressed) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> keys;  // key, typed ahead
    int failures;                                    // of the first test line
    std::string bytes;
    bool messageShown;
  };
  std::vector<TestEntry> entries = Entries(2, 3);
  const std::string header = Stream().TestLine().Header("THE WORDS", 1).bytes();
  const Case cases[] = {
      {"at the dialogue", {{"\x12", false}}, 0, "", false},
      {"before the first text line",
       {{"\r", false}, {"\x12", true}},
       0,
       Stream().Add(header).Word("E1").bytes(),
       false},
      {"after a plain key during the lines",
       {{"\r", false}, {"a", true}, {"\x05", true}},
       0,
       Stream().Add(header).Word("E1").Line("E1 line 1").bytes(),
       false},
      {"before the error message", {{"\r", false}, {"\x12", true}}, 1, "", false},
      {"while the error message shows", {{"\r", false}, {"a", true}, {"\x12", true}}, 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job;
    job.Load(entries);
    if (c.failures > 0) job.machine.printer.FailWrites(0, PrinterCondition::kDeviceFault);
    for (const auto& [key, ahead] : c.keys) {
      ahead ? job.machine.keyboard.TypeAhead(key) : job.machine.keyboard.Type(key);
    }
    PrintList(job.program);
    EXPECT_EQ(job.bytes(), c.bytes);
    EXPECT_NE(job.program.keys.specialKey, kSpecialNone);
    EXPECT_EQ(job.machine.printer.writes() > 0, c.name != std::string("at the dialogue"));
    const std::string& message = job.program.messages.messages[27];
    EXPECT_EQ(PromptAt(job.machine.screen.state(), message) == " " + message + " ", c.messageShown);
    EXPECT_TRUE(job.machine.keyboard.scriptDone());
    // Wherever the key is pressed, the job is cancelled at the destination, never handed on
    // as far as it went.
    job.ExpectLeft(0, 1);
  }
}

// While printing, the keyboard is looked at once an entry when nothing is waiting, and once
// more after each key that was: keys typed ahead are still taken before the lines they
// precede, as the special keys of the previous test show.
TEST(PrintListTest, TheKeyboardIsLookedAtOnceAnEntry) {
  struct Case {
    const char* name;
    int entries;
    const char* typedAhead;
  };
  const Case cases[] = {
      {"one entry", 1, ""},
      {"four entries", 4, ""},
      {"a plain key typed ahead", 4, "a"},
      {"two plain keys typed ahead", 4, "ab"},
  };
  auto looks = [](int entries, const std::string& typedAhead) {
    Job job;
    std::vector<TestEntry> list = Entries(entries, 3);
    job.Load(list);
    job.machine.keyboard.Type("\r");
    for (char key : typedAhead) job.machine.keyboard.TypeAhead(std::string(1, key));
    PrintList(job.program);
    Stream expected;
    expected.TestLine().Header("THE WORDS", 1);
    EXPECT_EQ(job.bytes(), AddEntries(expected, list).bytes()) << "plain keys stop nothing";
    return job.keyboard.looks;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int others = looks(0, c.typedAhead);  // the looks of a job without lines
    EXPECT_EQ(looks(c.entries, c.typedAhead) - others,
              c.entries + static_cast<int>(std::string(c.typedAhead).size()));
  }
}

// After a failed job the retry's test line opens a new job; a special key at the dialogue
// that follows drops it, so that a spooler prints no empty sheet and a PDF of an earlier
// listing is not replaced by an empty page.
TEST(PrinterErrorHandlerTest, ALeaveAtTheDialogueAfterARetryCancelsTheJob) {
  struct Case {
    const char* name;
    bool endFails;  // else the second write fails
    int ended;
  };
  const Case cases[] = {
      {"a failed end", true, 1},
      {"a failed write", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job;
    job.Load(Entries(2, 2));
    if (c.endFails) {
      job.machine.printer.FailJobEnds(0, PrinterCondition::kDeviceFault);
    } else {
      job.machine.printer.FailWrites(1, PrinterCondition::kDeviceFault);
    }
    job.machine.keyboard.Type("\r").Type("\x0E");
    PrintList(job.program);
    ASSERT_EQ(job.machine.keyboard.waitScreens().size(), 2u) << "the dialogue came back";
    EXPECT_EQ(job.bytes().substr(job.bytes().size() - 2), "\r\n") << "the retry's test line";
    job.ExpectLeft(c.ended, 1);
  }
}

TEST(PrintListTest, AnyOtherErrorWhileArmedEndsTheJobSilently) {
  Job job;
  // A negative record number is the program's error 5 when the entry's text is read.
  job.machine.files.files[kCollectionDWordFile] =
      "\"BAD\",3,-1,0,0,0,0,0,0,0\r\n\"GOOD\",1,1,0,0,0,0,0,0,0\r\n";
  job.machine.files.files[kCollectionDTextFile] = std::string(256, ' ');
  LoadWordList(job.program);
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  EXPECT_EQ(job.bytes(), Stream().TestLine().Header("THE WORDS", 1).Word("BAD").bytes());
  EXPECT_EQ(job.machine.screen.state().RowText(20), std::string(80, ' '));
  EXPECT_EQ(job.machine.screen.state().RowText(4, 1, 22), "PRINTING THE WORD LIST");
  job.ExpectLeft();
}

TEST(PrintListTest, AnErrorBeforeTheJobIsArmedGoesOnToTheFatalReport) {
  Job job;
  job.Load(Entries(1, 1));
  job.program.messages.messages[9] = std::string(80, 'X');  // cannot be centred: error 5
  job.machine.keyboard.Type("\r");
  EXPECT_THROW(PrintList(job.program), ProgramError);
  EXPECT_EQ(job.bytes(), "");
  job.ExpectLeft();
}

TEST(PrintListTest, TheScreensOfAJobThatRunsOutOfPaper) {
  Job job;
  std::vector<TestEntry> entries = Entries(12, 3);
  job.Load(entries);
  job.printer.failText = "PAGE 2 ";  // the header of page 2
  job.printer.failCondition = PrinterCondition::kOutOfPaper;
  job.printer.failuresLeft = 1;
  job.machine.keyboard.Type("\r").Type("\r");
  PrintList(job.program);
  // The dialogue, the message under the title as the test line was tried again, and the
  // banner of the job started over, at its end.
  const std::vector<ScreenSnapshot>& screens = job.printer.screens;
  ASSERT_EQ(job.machine.keyboard.waitScreens().size(), 2u);
  EXPECT_TRUE(
      MatchesGolden(job.machine.keyboard.waitScreens()[0], "library/golden/print_dialogue.txt"));
  auto retry = std::find_if(screens.begin(), screens.end(), [](const ScreenSnapshot& screen) {
    return screen.RowText(20, 19, 28) == "The printer is out of paper.";
  });
  ASSERT_NE(retry, screens.end());
  EXPECT_TRUE(MatchesGolden(*retry, "library/golden/print_out_of_paper.txt"));
  EXPECT_TRUE(MatchesGolden(job.machine.screen.state(), "library/golden/print_banner.txt"));
}

}  // namespace
}  // namespace wordview

namespace wordview {
namespace {

// Each printer message stays on the screen for 1.5 s (15000 counts) before the retry, so
// that it can be read however fast the destination fails again; a key cuts it short and
// keeps its meaning.
TEST(PrinterErrorHandlerTest, TheMessageStaysUntilItsTimeOrAKey) {
  struct Case {
    const char* name;
    std::string key;  // arriving at count 5000; none when empty
    long retryFrom;   // the least and most count of the retried test line
    long retryTo;
    bool retried;
  };
  const Case cases[] = {
      {"no key", "", 15000, 15100, true},
      {"a plain key", "a", 5000, 5100, true},
      {"an arrow", ExtendedKey(72), 5000, 5100, true},
      {"a special key", "\x0E", 0, 0, false},
  };
  for (const ConditionCase& condition : kConditionCases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", condition " +
                   std::to_string(static_cast<int>(condition.condition)));
      Job job;
      job.Load(Entries(1, 1));
      job.machine.printer.FailWrites(0, condition.condition);
      job.machine.keyboard.Type("\r");
      if (!c.key.empty()) job.machine.keyboard.TypeAtCount(5000, c.key);
      PrintList(job.program);
      const std::vector<long>& at = job.printer.writeCounts;
      ASSERT_GE(at.size(), 1u);
      EXPECT_EQ(at[0], 0);
      if (!c.retried) {
        EXPECT_EQ(at.size(), 1u) << "no retry after a special key";
        EXPECT_NE(job.program.keys.specialKey, kSpecialNone);
        job.ExpectLeft(0, 1);
        continue;
      }
      ASSERT_GE(at.size(), 2u);
      EXPECT_GE(at[1], c.retryFrom);
      EXPECT_LE(at[1], c.retryTo);
      const std::string& message = job.program.messages.messages[condition.message];
      EXPECT_EQ(PromptAt(job.printer.screens[1], message), " " + message + " ");
      EXPECT_EQ(job.program.keys.specialKey, kSpecialNone);
      job.ExpectLeft();
    }
  }
}

// A printer that keeps failing holds each of its two messages for the full time.
TEST(PrinterErrorHandlerTest, APrinterThatStaysOffShowsEachMessageForItsTime) {
  Job job;
  job.Load(Entries(1, 1));
  job.machine.printer.FailAlways(PrinterCondition::kUnavailable);
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  EXPECT_EQ(job.printer.writeCounts, (std::vector<long>{0, 15000, 30000}));
  job.ExpectLeft();
}

// The job waits for the destination to take its end, looking at the keyboard whenever a key
// arrives meanwhile: a special key cancels the job there, a plain key lets it go on.
TEST(PrintListTest, AKeyWhileTheDestinationTakesTheJob) {
  struct Case {
    const char* name;
    std::string key;
    int ended;
    int cancelled;
  };
  const Case cases[] = {
      {"a special key cancels the job", "\x05", 0, 1},
      {"a plain key lets it be handed on", "x", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job;
    std::vector<TestEntry> entries = Entries(2, 1);
    job.Load(entries);
    job.printer.keyWhileTaking = c.key;
    job.machine.keyboard.Type("\r");
    PrintList(job.program);
    Stream whole;
    whole.TestLine().Header("THE WORDS", 1);
    AddEntries(whole, entries);
    EXPECT_EQ(job.bytes(), whole.bytes());
    EXPECT_TRUE(job.machine.keyboard.scriptDone()) << "the key was looked at";
    EXPECT_EQ(job.printer.awaitedAt.size(), c.cancelled == 1 ? 1u : 2u);
    job.ExpectLeft(c.ended, c.cancelled);
  }
}

// A retry's test line is judged before the dialogue comes back: a spooler that ends without
// taking it fails the retry, so a destination that always fails that way is tried three
// times and the job ends, instead of the dialogue coming back on every key.
TEST(PrinterErrorHandlerTest, ARetryIsJudgedBeforeTheDialogueComesBack) {
  Job job;
  std::vector<TestEntry> entries = Entries(2, 1);
  job.Load(entries);
  job.printer.takeFailures = 3;  // the end of the job, then both retried test lines
  job.machine.keyboard.Type("\r");
  PrintList(job.program);
  EXPECT_EQ(job.machine.keyboard.waits(), 1) << "the dialogue did not come back";
  EXPECT_EQ(job.program.printJob.printErrorCount, 3);
  Stream whole;
  whole.TestLine().Header("THE WORDS", 1);
  AddEntries(whole, entries);
  EXPECT_EQ(job.bytes(), whole.bytes() + "\r\n\r\n");
  EXPECT_EQ(job.printer.awaitedAt.size(), 3u);
  job.ExpectLeft();
}

}  // namespace
}  // namespace wordview
