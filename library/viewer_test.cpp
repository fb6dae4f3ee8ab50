#include "library/viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/word_list.h"
#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "testing/raises_program_error.h"
#include "testing/screen_golden.h"
#include "testing/test_collection.h"

namespace wordview {
namespace {

constexpr int kWidth = kCollectionDLineWidth;

// Attributes of the colours the fixture sets.
constexpr int kNormal = 1 * 16 + 7;
constexpr int kTitle = 1 * 16 + 14;
constexpr int kWordLine = 3 * 16 + 15;
constexpr int kHighlight = 4 * 16 + 15;

// One entry of a generated collection D: its word, its line count and how many text records
// it has. Line n of an entry reads "<word> <n>".
struct Entry {
  std::string word;
  int lineCount;
  int records;
};

class ViewerTest : public testing::Test {
 protected:
  ViewerTest() {
    auto& m = program.messages.messages;
    m[1] = "FROM:";
    m[2] = "MORE - PRESS A KEY";
    m[3] = "END - PRESS A KEY";
    m[9] = "WORD LIST";
    m[15] = "TYPE A RANGE OF WORDS";
    m[23] = "FIRST WORD?";
    m[24] = "LAST WORD?";
    m[25] = "WRONG ORDER";
    m[26] = "NOTHING IN THAT RANGE";
    m[45] = "TOO LONG";
    program.shell.rangeHint = m[15];
    program.settings.messagePrefix = "* ";
    program.shell.infoRow = 24;
    program.shell.textColumn = 3;
    ColourScheme& c = program.colours;
    c.backgroundColour = 1;
    c.textColour = 7;
    c.emphasisColour = 14;
    c.titleColour = 14;
    c.highlightColour = 15;
    c.highlightBackground = 4;
    c.wordLineBackground = 3;
    c.infoColour = 14;
    program.video.writeAttribute = kNormal;
  }

  // Writes the word and text files of the entries and loads them as collection D.
  void Install(const std::vector<Entry>& entries) {
    WriteCollection(machine.files, entries);
    LoadCollectionD(program);
  }

  // The word file of the entries and their text records, each entry's lines "WORD n".
  static void WriteCollection(MemoryFiles& files, const std::vector<Entry>& entries) {
    std::vector<TestCollectionEntry> collection;
    for (const Entry& entry : entries) {
      TestCollectionEntry& added = collection.emplace_back();
      added.word = entry.word;
      added.lineCount = entry.lineCount;
      for (int n = 1; n <= 3 * entry.records; ++n) added.lines.push_back(Line(entry.word, n));
    }
    InstallTestCollection(files, 'D', collection);
  }

  // Loads the collection D files of the program's machine, as the collection D menu does.
  static void LoadCollectionD(Program& run) {
    run.shell.requestCode = kCollectionDCode;
    run.words.wordFileName = kCollectionDWordFile;
    run.words.textFileName = kCollectionDTextFile;
    run.words.textLineWidth = kWidth;
    LoadWordList(run);
  }

  // A machine and program of their own for one case of a table, with this fixture's messages
  // and colours and the normal colours selected.
  struct Fresh {
    MemoryMachine machine;
    Program program{machine.platform()};
  };
  std::unique_ptr<Fresh> FreshRun(int16_t displayKind = 0) const {
    auto fresh = std::make_unique<Fresh>();
    fresh->program.messages = program.messages;
    fresh->program.colours = program.colours;
    fresh->program.shell.displayKind = displayKind;
    fresh->program.shell.textColumn = 3;
    fresh->program.video.writeAttribute = kNormal;
    return fresh;
  }

  static std::string Line(const std::string& word, int n) {
    std::string text = word + " " + std::to_string(n);
    return text + std::string(kWidth - text.size(), ' ');
  }

  // The words on word lines (column 1, word-line colours) from top to bottom, with their rows.
  static std::vector<std::pair<int, std::string>> WordLines(const ScreenSnapshot& screen) {
    std::vector<std::pair<int, std::string>> found;
    for (int row = 1; row <= kScreenRows; ++row) {
      if (screen.At(row, 1).attribute != kWordLine) continue;
      int end = 1;
      while (end < kScreenColumns && screen.At(row, end + 1).attribute == kWordLine) ++end;
      std::string text = screen.RowBytes(row, 1, end);
      found.emplace_back(row, text.substr(1, text.size() - 2));
    }
    return found;
  }

  static std::string Centred(const ScreenSnapshot& screen, int row, const std::string& text) {
    int column = (80 - static_cast<int>(text.size()) + 1) / 2;
    return screen.RowBytes(row, column, static_cast<int>(text.size()));
  }

  const ScreenSnapshot& screen() const { return machine.screen.state(); }
  const std::vector<ScreenSnapshot>& waits() const { return machine.keyboard.waitScreens(); }

  MemoryMachine machine;
  Program program{machine.platform()};
};

// A collection whose words lie on both sides of every bound of a range.
const std::vector<Entry> kMixedWords = {
    {"@HOME", 1, 1},  {"APPLE", 1, 1}, {"BAT", 1, 1}, {"1ONE", 1, 1},
    {" SPACE", 1, 1}, {"BZZ", 1, 1},   {"C", 1, 1},   {"CAT", 1, 1},
    {"apple", 1, 1},  {"ZOO", 1, 1},   {"[", 1, 1},   {"[X", 1, 1},
};

using WordRows = std::vector<std::pair<int, std::string>>;

TEST_F(ViewerTest, ScreenTitleIsCentred) {
  struct Case {
    int length;
    int column;  // 0: error 5
  } cases[] = {{9, 36}, {10, 35}, {1, 40}, {78, 1}, {79, 1}, {80, 0}, {85, 0}};
  for (const Case& c : cases) {
    program.messages.messages[9] = std::string(static_cast<std::size_t>(c.length), 'T');
    program.words.outputLine = 9;
    if (c.column == 0) {
      EXPECT_TRUE(RaisesProgramError([&] { ShowScreenTitle(program); }, kErrorIllegalFunctionCall,
                                     Step::kScreenTitle))
          << c.length;
      continue;
    }
    ShowScreenTitle(program);
    EXPECT_EQ(screen().RowBytes(1, c.column, c.length), std::string(c.length, 'T')) << c.length;
    EXPECT_EQ(screen().At(1, c.column).attribute, kTitle) << c.length;
    if (c.column > 1) {
      EXPECT_EQ(screen().At(1, c.column - 1).character, ' ') << c.length;
    }
    EXPECT_EQ(screen().At(2, 1).attribute, kNormal) << c.length;  // blanked in the normal colours
    EXPECT_EQ(program.words.outputLine, 2);
    EXPECT_EQ(program.video.writeAttribute, kNormal);
  }
}

TEST_F(ViewerTest, BothAnswersEmptyShowCapitalWordsOnly) {
  Install(kMixedWords);
  machine.keyboard.Type("\r").Type("\r");
  EXPECT_THROW(ViewRange(program), ScriptExhausted);  // at the closing prompt

  EXPECT_EQ(
      WordLines(screen()),
      (WordRows{
          {3, "APPLE"}, {5, "BAT"}, {7, "BZZ"}, {9, "C"}, {11, "CAT"}, {13, "ZOO"}, {15, "["}}));
  EXPECT_EQ(screen().RowBytes(4, 3, kWidth), Line("APPLE", 1));
  EXPECT_EQ(screen().At(4, 3).attribute, kNormal);
  EXPECT_EQ(Centred(screen(), 25, "END - PRESS A KEY"), "END - PRESS A KEY");
  EXPECT_TRUE(MatchesGolden(screen(), "library/golden/range_all_capitals.txt"));
}

TEST_F(ViewerTest, RangeBToCStopsBeforeLongerWords) {
  Install(kMixedWords);
  machine.keyboard.Type("b").Type("\r").Type("C").Type("\r").Type(" ");
  ViewRange(program);
  EXPECT_EQ(program.keys.specialKey, kSpecialNone);
  EXPECT_EQ(program.viewer.rangeFrom, "B");
  EXPECT_EQ(program.viewer.rangeTo, "C");
  const ScreenSnapshot& closing = waits().back();
  EXPECT_EQ(WordLines(closing), (WordRows{{3, "BAT"}, {5, "BZZ"}, {7, "C"}}));
  // Only the records of the entries shown are read (entry n has record n).
  std::vector<long> records;
  for (const auto& [name, record] : machine.files.recordReads) records.push_back(record);
  EXPECT_EQ(records, (std::vector<long>{3, 6, 7}));
  EXPECT_EQ(Centred(closing, 25, "END - PRESS A KEY"), "END - PRESS A KEY");
  EXPECT_EQ(program.video.writeAttribute, kNormal);
}

TEST_F(ViewerTest, LastWordBeforeFirstIsRefusedAndEscapeAsksForTheFirstAgain) {
  Install(kMixedWords);
  machine.keyboard.TypeEach("B\rA\r").Type("\x1b");
  EXPECT_THROW(ViewRange(program), ScriptExhausted);

  // After the wrong order: message 25 on row 23, the first word kept on row 21, the prompt
  // for the last word on row 22.
  ASSERT_EQ(waits().size(), 6u);
  const ScreenSnapshot& refused = waits()[4];
  EXPECT_EQ(refused.RowText(23, 3, 14), "* WRONG ORDER ");
  EXPECT_EQ(refused.RowText(21, 4, 7), "FROM: B");
  EXPECT_EQ(refused.RowText(22, 4, 10), "LAST WORD?");
  EXPECT_EQ(refused.RowText(20, 4, 11), "FIRST WORD?");

  // Escape on the empty answer: rows 21 to 25 blank, the first prompt again under the title.
  const ScreenSnapshot& again = screen();
  for (int row = 21; row <= 25; ++row) {
    EXPECT_EQ(again.RowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(again.At(row, 40).attribute, kNormal) << "row " << row;
  }
  EXPECT_EQ(again.RowText(20, 4, 11), "FIRST WORD?");
  EXPECT_EQ(again.RowText(1, 36, 9), "WORD LIST");
  EXPECT_EQ(program.field.fieldEmptyEscapes, 0);
  EXPECT_TRUE(MatchesGolden(refused, "library/golden/range_wrong_order.txt"));
}

TEST_F(ViewerTest, NoMatchShowsTheMessageAndTheHintThenAsksAgain) {
  Install(kMixedWords);
  program.shell.delayFactor = 1;
  machine.keyboard.TypeEach("Q\rQZ\r");
  EXPECT_THROW(ViewRange(program), ScriptExhausted);  // at the first prompt again

  EXPECT_EQ(screen().RowText(23, 3, 24), "* NOTHING IN THAT RANGE ");
  EXPECT_EQ(screen().RowText(25, 3, 23), " TYPE A RANGE OF WORDS ");
  EXPECT_EQ(screen().RowText(20, 4, 11), "FIRST WORD?");
  EXPECT_EQ(screen().RowText(21), std::string(80, ' '));
  EXPECT_EQ(screen().RowText(22), std::string(80, ' '));
  EXPECT_EQ(screen().RowText(1, 36, 9), "WORD LIST");
  EXPECT_TRUE(WordLines(screen()).empty());
  EXPECT_EQ(program.shell.hintText, "X");
  // The message line's short pause and the two long ones.
  EXPECT_EQ(machine.clock.total(), 50 + 2 * 1000);
}

TEST_F(ViewerTest, ViewAllOnAnEmptyListAsksForARangeOverTheMenu) {
  Install({});
  program.lines.messageRow = 25;
  program.lines.messageColumn = 30;
  program.lines.messageText = "CHOOSE 1 TO 4";
  machine.screen.WriteCell({5, 5}, 'M', 0x70);  // something of the menu
  EXPECT_THROW(ViewAll(program), ScriptExhausted);

  EXPECT_EQ(screen().At(5, 5).character, 'M');
  EXPECT_EQ(screen().RowText(1), std::string(80, ' '));  // no title
  EXPECT_EQ(screen().RowText(25, 3, 23), " TYPE A RANGE OF WORDS ");
  EXPECT_EQ(screen().RowText(20, 4, 11), "FIRST WORD?");
}

TEST_F(ViewerTest, ViewAllPagesFiveThreeLineEntriesAPage) {
  std::vector<Entry> entries;
  for (const char* word : {"@A", "B", "C", "D", "E", "F", "G"}) entries.push_back({word, 3, 1});
  entries.push_back({"a", 3, 1});
  Install(entries);
  machine.keyboard.Type(" ").Type(" ");
  ViewAll(program);

  ASSERT_EQ(waits().size(), 2u);
  const ScreenSnapshot& full = waits()[0];
  EXPECT_EQ(WordLines(full), (WordRows{{3, "@A"}, {7, "B"}, {11, "C"}, {15, "D"}, {19, "E"}}));
  EXPECT_EQ(full.RowBytes(22, 3, kWidth), Line("E", 3));
  EXPECT_EQ(full.RowText(23), std::string(80, ' '));
  EXPECT_EQ(Centred(full, 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
  EXPECT_EQ(full.At(25, 31).attribute, kNormal);
  EXPECT_TRUE(MatchesGolden(full, "library/golden/view_all_page_full.txt"));

  const ScreenSnapshot& last = waits()[1];
  EXPECT_EQ(last.RowText(1, 36, 9), "WORD LIST");
  EXPECT_EQ(WordLines(last), (WordRows{{3, "F"}, {7, "G"}}));
  EXPECT_EQ(Centred(last, 25, "END - PRESS A KEY"), "END - PRESS A KEY");
}

TEST_F(ViewerTest, EndOfListColoursFollowTheDisplayKind) {
  struct Case {
    int16_t displayKind;
    int attribute;
  } cases[] = {{0, kHighlight}, {1, kNormal}, {2, kNormal}};
  for (const Case& c : cases) {
    auto f = FreshRun(c.displayKind);
    MemoryMachine& fresh = f->machine;
    Program& run = f->program;
    fresh.files.files[kCollectionDWordFile] = "A,1,1,0,0,0,0,0,0,0";
    LoadCollectionD(run);
    fresh.keyboard.Type(" ");
    ViewAll(run);
    const ScreenSnapshot& closing = fresh.keyboard.waitScreens().back();
    EXPECT_EQ(closing.At(25, 32).character, 'E') << c.displayKind;
    EXPECT_EQ(closing.At(25, 32).attribute, c.attribute) << c.displayKind;
    EXPECT_EQ(run.video.writeAttribute, kNormal) << c.displayKind;
  }
}

TEST_F(ViewerTest, SpecialKeyAtThePageFullNoticeEndsTheView) {
  std::vector<Entry> entries;
  for (const char* word : {"A", "B", "C", "D", "E", "F"}) entries.push_back({word, 3, 1});
  Install(entries);
  machine.keyboard.Type("\x12");
  ViewAll(program);
  EXPECT_EQ(program.keys.specialKey, kSpecialLeave);
  EXPECT_EQ(waits().size(), 1u);
  EXPECT_EQ(Centred(screen(), 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
  EXPECT_TRUE(machine.keyboard.scriptDone());
}

// Entries longer than the rows below their word line. Those that would run below row 25
// go on on a new page after the page-full notice; up to 22 lines fill the screen as they
// always have.
TEST_F(ViewerTest, LongEntriesContinueOnTheNextPage) {
  struct Case {
    const char* name;
    int lineCount;
    int records;
    int firstPageLines;  // lines on the page the word line is on
  } cases[] = {
      {"23 lines", 23, 8, 20},
      {"24 lines", 24, 8, 20},
      {"line count 0, 24 lines", 0, 8, 20},
      {"22 lines", 22, 8, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = FreshRun();
    MemoryMachine& fresh = f->machine;
    Program& run = f->program;
    // The long entry opens the view; a short one follows it.
    WriteCollection(fresh.files, {{"LONG", c.lineCount, 8}, {"NEXT", 1, 1}});
    LoadCollectionD(run);
    // A line count of 23 or more fails the page-full test already as the first match: its
    // notice comes over the screen the view started from.
    const std::size_t before = c.lineCount >= 23 ? 1 : 0;
    fresh.keyboard.Type(" ").Type(" ").Type(" ");
    ViewAll(run);

    const auto& screens = fresh.keyboard.waitScreens();
    int total = c.lineCount == 0 ? 24 : c.lineCount;
    ASSERT_EQ(screens.size(), 2u + before);
    if (before == 1) {
      EXPECT_EQ(WordLines(screens[0]), WordRows{});
      EXPECT_EQ(Centred(screens[0], 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
    }
    const ScreenSnapshot& first = screens[before];
    EXPECT_EQ(WordLines(first), (WordRows{{3, "LONG"}}));
    for (int n = 1; n <= c.firstPageLines; ++n) {
      EXPECT_EQ(first.RowBytes(3 + n, 3, 10), Line("LONG", n).substr(0, 10)) << "line " << n;
    }
    if (c.firstPageLines < total) {
      EXPECT_EQ(first.RowText(24), std::string(80, ' '));
      EXPECT_EQ(Centred(first, 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
      const ScreenSnapshot& second = screens[before + 1];
      EXPECT_EQ(second.RowText(1, 36, 9), "WORD LIST");
      int rest = total - c.firstPageLines;
      for (int i = 1; i <= rest; ++i) {
        EXPECT_EQ(second.RowBytes(2 + i, 3, kWidth), Line("LONG", c.firstPageLines + i))
            << "row " << 2 + i;
      }
      EXPECT_EQ(WordLines(second), (WordRows{{3 + rest, "NEXT"}}));
      EXPECT_EQ(Centred(second, 25, "END - PRESS A KEY"), "END - PRESS A KEY");
    } else {
      // Rows 4 to 25; the short entry comes after the page-full notice over the last line.
      EXPECT_EQ(first.RowBytes(25, 3, 10), Line("LONG", 22).substr(0, 10));
      EXPECT_EQ(Centred(first, 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
      EXPECT_EQ(WordLines(screens[before + 1]), (WordRows{{3, "NEXT"}}));
    }
  }
}

// The page-full test holds for the first entry of a range as for every other: an entry of 23
// lines or more at the top shows the notice over the screen it came from (the range prompts
// under the title, or the menu for the whole list), and only after the key its first page.
TEST_F(ViewerTest, ALongFirstEntryShowsTheNoticeOverTheScreenItCameFrom) {
  struct Case {
    const char* name;
    int lineCount;
    bool range;  // ViewRange with both answers empty; else ViewAll
    bool notice;
  };
  const Case cases[] = {
      {"23 lines, range", 23, true, true},
      {"24 lines, whole list", 24, false, true},
      {"22 lines, range", 22, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = FreshRun();
    MemoryMachine& fresh = f->machine;
    Program& run = f->program;
    WriteCollection(fresh.files, {{"LONG", c.lineCount, 8}, {"NEXT", 1, 1}});
    LoadCollectionD(run);
    fresh.screen.WriteCell({5, 5}, 'M', 0x70);  // something of the screen the view came from
    if (c.range) fresh.keyboard.Type("\r").Type("\r");
    fresh.keyboard.Type(" ").Type(" ").Type(" ");
    if (c.range) {
      ViewRange(run);
    } else {
      ViewAll(run);
    }

    const auto& all = fresh.keyboard.waitScreens();
    // The waits of the two answers come first in a range view.
    std::vector<ScreenSnapshot> screens(all.begin() + (c.range ? 2 : 0), all.end());
    ASSERT_GE(screens.size(), 2u);
    const ScreenSnapshot& first = screens[0];
    if (c.notice) {
      EXPECT_EQ(Centred(first, 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
      EXPECT_EQ(first.At(25, 31).attribute, kNormal);
      EXPECT_EQ(WordLines(first), WordRows{});
      if (c.range) {
        EXPECT_EQ(first.RowText(1, 36, 9), "WORD LIST");
        EXPECT_EQ(first.RowText(20, 4, 11), "FIRST WORD?");
        EXPECT_EQ(first.RowText(22, 4, 10), "LAST WORD?");
      } else {
        EXPECT_EQ(first.At(5, 5).character, 'M');
        EXPECT_EQ(first.RowText(1), std::string(80, ' '));
      }
    }
    const ScreenSnapshot& page = screens[c.notice ? 1 : 0];
    EXPECT_EQ(page.RowText(1, 36, 9), "WORD LIST");
    EXPECT_EQ(page.RowText(2), std::string(80, ' '));
    EXPECT_EQ(WordLines(page), (WordRows{{3, "LONG"}}));
    EXPECT_EQ(page.RowBytes(4, 3, kWidth), Line("LONG", 1));
    EXPECT_NE(page.At(5, 5).character, 'M');  // the page replaced that screen
  }
}

// Entries whose lines end on row 24 or 25 are written whole on their page; only a line that
// would fall on row 26 starts a new one.
TEST_F(ViewerTest, EntriesEndingOnRow24Or25StayOnTheirPage) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    int pages;           // screens that wait for a key
    WordRows lastWords;  // word lines of the last screen
    std::string entry;   // the entry whose lines end the last screen
    int lastRow;         // the row of its last line
    int lines;
  };
  const Case cases[] = {
      {"22 lines after another entry",
       {{"A", 1, 1}, {"LONG", 22, 8}},
       2,
       {{3, "LONG"}},
       "LONG",
       25,
       22},
      {"21 lines after another entry",
       {{"A", 1, 1}, {"LONG", 21, 7}},
       2,
       {{3, "LONG"}},
       "LONG",
       24,
       21},
      {"line count 0, six lines down to row 25",
       {{"A", 3, 1}, {"B", 3, 1}, {"C", 3, 1}, {"D", 3, 1}, {"E", 0, 2}},
       1,
       {{3, "A"}, {7, "B"}, {11, "C"}, {15, "D"}, {19, "E"}},
       "E",
       25,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = FreshRun();
    MemoryMachine& fresh = f->machine;
    Program& run = f->program;
    WriteCollection(fresh.files, c.entries);
    LoadCollectionD(run);
    fresh.keyboard.Type(" ").Type(" ");
    ViewAll(run);

    const auto& screens = fresh.keyboard.waitScreens();
    ASSERT_EQ(static_cast<int>(screens.size()), c.pages);
    if (c.pages == 2) {
      EXPECT_EQ(Centred(screens[0], 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
    }
    const ScreenSnapshot& last = screens.back();
    EXPECT_EQ(WordLines(last), c.lastWords);
    const int firstRow = c.lastRow - c.lines + 1;
    for (int n = 1; n <= c.lines; ++n) {
      EXPECT_EQ(last.RowBytes(firstRow + n - 1, 3, 10), Line(c.entry, n).substr(0, 10))
          << "line " << n;
    }
    EXPECT_EQ(Centred(last, 25, "END - PRESS A KEY"), "END - PRESS A KEY");
    EXPECT_EQ(run.words.outputLine, c.lastRow);
  }
}

TEST_F(ViewerTest, LongEntryPageBreakGoldenAndSpecialKey) {
  Install({{"ALPHA", 2, 1}, {"LONG", 24, 8}, {"OMEGA", 1, 1}});
  machine.keyboard.Type(" ").Type("\x05");
  ViewAll(program);
  // ALPHA fills rows 3 to 5, so LONG opens a page of its own and breaks inside.
  ASSERT_EQ(waits().size(), 2u);
  EXPECT_EQ(WordLines(waits()[0]), (WordRows{{3, "ALPHA"}}));
  EXPECT_TRUE(MatchesGolden(waits()[1], "library/golden/long_entry_page_break.txt"));
  // Ctrl+E at the notice inside the entry ends the view there: no new page, no closing prompt.
  EXPECT_EQ(program.keys.specialKey, kSpecialMainMenu);
  EXPECT_EQ(WordLines(screen()), (WordRows{{3, "LONG"}}));
  EXPECT_EQ(screen().RowBytes(23, 3, kWidth), Line("LONG", 20));
  EXPECT_EQ(Centred(screen(), 25, "MORE - PRESS A KEY"), "MORE - PRESS A KEY");
}

}  // namespace
}  // namespace wordview
