// The collection menus on the test package: the collection R display of an entry with and
// without its heading, the fallback to entry 1, an empty word file, the special key during the
// lines of an entry, and when the word files are read.
#include "menus/collection_menus.h"

#include <gtest/gtest.h>

#include "shell/step_numbers.h"
#include "testing/screen_golden.h"
#include "testing/test_package.h"

namespace wordview {
namespace {

const std::string kBlankRow(80, ' ');

// A collection R entry line as it shows: the 78-character field from column 1.
std::string ShownLine(int entry, int line) {
  std::string text = TestEntryLine('R', entry, line);
  text.resize(78, ' ');
  return text;
}

struct EntryCase {
  const char* name;
  const char* item;
  std::string heading;  // row 1, or empty for none
  int entry;            // the entry shown below it
  int lineCount;
  std::string wordFile;  // empty: the package's word file
  TestHeading heading1 = TestHeading1();
};

TEST(CollectionREntryTest, ShowsTheEntryOfTheDigitUnderItsHeading) {
  std::vector<TestCollectionEntry> firstTwo = TestCollectionEntries('R');
  firstTwo.resize(2);
  const std::string noEntry3 = BuildTestCollection('R', firstTwo).wordFile;
  const EntryCase cases[] = {
      {"item 1 has no heading", "1", "", 1, 2, ""},
      {"item 2 under heading 1", "2", "    First heading", 2, 3, ""},
      {"item 3 under heading 2", "3", "  Second heading", 3, 4, ""},
      {"item 3 falls back to entry 1", "3", "  Second heading", 1, 2, noEntry3},
      {"a heading too long for its row is not shown", "2", "", 2, 3, "",
       TestHeading{70, "Eleven char"}},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run(3, 0, 1);
    if (!c.wordFile.empty()) run.machine.files.files["PWORDSRf.DAT"] = c.wordFile;
    run.machine.files.files["RODARIZA.DAT"] =
        MessageFileBytes(TestMessages(), c.heading1, TestHeading2());
    run.keys().Type(c.item);
    EXPECT_FALSE(run.Run().has_value());
    ASSERT_EQ(run.machine.keyboard.waits(), 2);
    const ScreenSnapshot& screen = run.LastWait();

    // Items 2 and 3 always put the entry on row 2, whether the heading fits or not.
    const bool underHeading = std::string(c.item) != "1";
    const int firstRow = underHeading ? 2 : 1;
    if (underHeading) {
      EXPECT_EQ(screen.RowText(1), c.heading + std::string(80 - c.heading.size(), ' '));
      // The indent blanks and the text in the emphasis colour, the rest of the row cleared.
      if (!c.heading.empty()) {
        EXPECT_EQ(screen.At(1, 1).attribute, 0x0A);
        EXPECT_EQ(screen.At(1, static_cast<int>(c.heading.size())).attribute, 0x0A);
      }
      EXPECT_EQ(screen.At(1, 80).attribute, 0x00);
    }
    for (int line = 1; line <= c.lineCount; ++line) {
      const int row = firstRow + line - 1;
      EXPECT_EQ(screen.RowText(row, 1, 78), ShownLine(c.entry, line)) << "row " << row;
      EXPECT_EQ(screen.At(row, 1).attribute, 0x0F) << "row " << row;
      EXPECT_EQ(screen.At(row, 79).attribute, 0x00) << "row " << row;
    }
    for (int row = firstRow + c.lineCount; row <= 24; ++row) {
      EXPECT_EQ(screen.RowText(row), kBlankRow) << "row " << row;
    }
    // The closing prompt on row 25 from column 3 in the prompt colours.
    EXPECT_EQ(screen.RowText(25), "   Press a key " + std::string(65, ' '));
    EXPECT_EQ(screen.At(25, 3).attribute, 0x0E);
    EXPECT_EQ(screen.At(25, 1).attribute, 0x0F);
    EXPECT_FALSE(screen.cursorShown);
    EXPECT_EQ(run.program.shell.textColumn, 1);
  }
}

TEST(CollectionREntryTest, ClosingPromptReplacesTheLastLineOfAFullScreenEntry) {
  // Entry "2" of 24 lines in eight records: under its heading the lines fill rows 2 to 25.
  TestRun run(3, 0, 1);
  TestCollectionEntry note{"2", {}};
  for (int line = 1; line <= 24; ++line) note.lines.push_back(TestEntryLine('R', 2, line));
  InstallTestCollection(run.machine.files, 'R', {note});
  run.keys().Type("2");
  EXPECT_FALSE(run.Run().has_value());
  const ScreenSnapshot& screen = run.LastWait();
  EXPECT_EQ(screen.RowText(1, 1, 17), "    First heading");
  for (int line = 1; line <= 23; ++line) {
    EXPECT_EQ(screen.RowText(line + 1, 1, 78), ShownLine(2, line)) << "line " << line;
  }
  EXPECT_EQ(screen.RowText(25), "   Press a key " + std::string(65, ' '));
}

TEST(CollectionREntryTest, NegativeHeadingIndentEndsInTheFatalReport) {
  // A heading cannot be written behind a negative number of blanks: error 5 at the heading's
  // own step, reported instead of showing a heading that is not in the file.
  TestRun run(3, 0, 1);
  run.machine.files.files["RODARIZA.DAT"] =
      MessageFileBytes(TestMessages(), TestHeading{-1, "Bad"}, TestHeading2());
  run.keys().Type("1").Type("x").Type("2");
  std::optional<RunOutcome> outcome = run.Run();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, RunOutcome::kFatal);
  const int step = static_cast<int>(Step::kCollectionRHeading);
  EXPECT_EQ(run.Screen().RowText(1, 1, 23), "Error 5 LINE  " + std::to_string(step) + "  stop");
  // Item 1, which has no heading, was shown before.
  EXPECT_EQ(run.machine.keyboard.waits(), 3);
}

TEST(CollectionREntryTest, EntryScreenCellByCell) {
  TestRun run(3, 0, 1);
  run.keys().Type("3");
  EXPECT_FALSE(run.Run().has_value());
  EXPECT_TRUE(MatchesGolden(run.LastWait(), "menus/golden/collection_r_entry_3.txt"));
}

TEST(CollectionREntryTest, HeadingTakesTheEmphasisColourOfTheDisplay) {
  struct Case {
    int displayKind;
    int heading;
    int line;
    int prompt;
  };
  const Case cases[] = {{0, 0x0A, 0x0F, 0x0E}, {1, 0x0E, 0x07, 0x70}, {2, 0x0F, 0x07, 0x70}};
  for (const Case& c : cases) {
    SCOPED_TRACE("display kind " + std::to_string(c.displayKind));
    TestRun run(3, c.displayKind, 1);
    run.keys().Type("2");
    EXPECT_FALSE(run.Run().has_value());
    const ScreenSnapshot& screen = run.LastWait();
    EXPECT_EQ(screen.At(1, 5).attribute, c.heading);
    EXPECT_EQ(screen.At(2, 1).attribute, c.line);
    EXPECT_EQ(screen.At(25, 3).attribute, c.prompt);
  }
}

TEST(CollectionREntryTest, AnOrdinaryKeyAtTheClosingPromptShowsTheMenuAgain) {
  TestRun run(3, 0, 1);
  run.keys().Type("1").Type("x");
  EXPECT_FALSE(run.Run().has_value());
  ASSERT_EQ(run.machine.keyboard.waits(), 3);
  EXPECT_EQ(run.LastWait().RowText(4, 36, 12), "COLLECTION R");
  EXPECT_EQ(run.LastWait().RowText(1), kBlankRow);
  EXPECT_EQ(run.program.shell.requestCode, 2);
}

TEST(CollectionREntryTest, EmptyWordFileShowsAnEmptyScreenNotAnEarlierCollection) {
  // Collection D is loaded first (the range view is left at its first prompt); its entries
  // stay in the list's slots when the empty collection R file is loaded after it.
  for (const char* wordFile : {"", "\x1a"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(wordFile)));
    TestRun run(0, 0, 1);
    run.machine.files.files["PWORDSRf.DAT"] = wordFile;
    run.keys().Type("1").Type(kCtrlE).Type("3").Type("1");
    EXPECT_FALSE(run.Run().has_value());
    ASSERT_EQ(run.machine.keyboard.waits(), 5);
    EXPECT_EQ(run.program.words.entryCount, 0);
    const ScreenSnapshot& screen = run.LastWait();
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(screen.RowText(row), kBlankRow) << "row " << row;
      EXPECT_EQ(screen.At(row, 1).attribute, 0x00) << "row " << row;
    }
    EXPECT_EQ(screen.RowText(25, 3, 13), " Press a key ");
    // No record of either text file was read for the display.
    for (const auto& [file, record] : run.machine.files.recordReads) {
      EXPECT_NE(file, "RTEXT.DAT") << "record " << record;
    }
  }
}

TEST(CollectionREntryTest, SpecialKeyDuringTheLinesEndsTheDisplayBeforeTheNextLine) {
  // Both keys are typed while the menu accepts item 3: the poll before line 1 consumes the
  // plain key and line 1 is written; the poll before line 2 sees Ctrl+R.
  TestRun run(3, 0, 1);
  run.keys().Type("3").TypeAhead("x").TypeAhead(kCtrlR);
  std::optional<RunOutcome> outcome = run.Run();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, RunOutcome::kHandOff);
  EXPECT_EQ(run.machine.handOff.block[0], 4);
  EXPECT_EQ(run.machine.handOff.block[6], 0);
  // The screen keeps what was shown: the heading and line 1, no closing prompt.
  const ScreenSnapshot& screen = run.Screen();
  EXPECT_EQ(screen.RowText(1, 1, 16), "  Second heading");
  EXPECT_EQ(screen.RowText(2, 1, 78), ShownLine(3, 1));
  for (int row = 3; row <= 25; ++row) {
    EXPECT_EQ(screen.RowText(row), kBlankRow) << "row " << row;
  }
  EXPECT_EQ(run.machine.keyboard.waits(), 1);
}

TEST(CollectionREntryTest, PlainKeyDuringTheLinesIsConsumedAndTheDisplayGoesOn) {
  TestRun run(3, 0, 1);
  run.keys().Type("3").TypeAhead("x").Type("y");
  EXPECT_FALSE(run.Run().has_value());
  const std::vector<ScreenSnapshot>& screens = run.machine.keyboard.waitScreens();
  ASSERT_EQ(screens.size(), 3u);
  // The closing prompt waited for a fresh key ("y"), after all four lines.
  EXPECT_EQ(screens[1].RowText(5, 1, 78), ShownLine(3, 4));
  EXPECT_EQ(screens[1].RowText(25, 3, 13), " Press a key ");
  EXPECT_EQ(run.machine.keyboard.taken(), (std::vector<std::string>{"3", "x", "y"}));
  EXPECT_EQ(screens[2].RowText(4, 36, 12), "COLLECTION R");
}

TEST(WordFileReadTest, WordFileIsReadOncePerChangeOfCollection) {
  struct Case {
    const char* name;
    int request;
    std::vector<std::string> keys;
    int collectionDReads;
    int collectionRReads;
  };
  // Ctrl+N at the range view's first prompt comes back to the collection D menu; "x" at the
  // closing prompt of an R entry comes back to the collection R menu.
  const Case cases[] = {
      {"two D actions", 0, {"1", kCtrlN, "1"}, 1, 0},
      {"two R entries", 3, {"1", "x", "2"}, 0, 1},
      {"D, then R, then D", 0, {"1", kCtrlN, "4", "3", "1", "x", "4", "2", "1"}, 2, 1},
      {"item 4 of both menus loads nothing", 0, {"4", "3", "4"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run(c.request, 0, 1);
    for (const std::string& key : c.keys) run.keys().Type(key);
    EXPECT_FALSE(run.Run().has_value());
    EXPECT_EQ(run.machine.files.wholeReads["PWORDSDC.DAT"], c.collectionDReads);
    EXPECT_EQ(run.machine.files.wholeReads["PWORDSRf.DAT"], c.collectionRReads);
    EXPECT_EQ(run.machine.keyboard.waits(), static_cast<int>(c.keys.size()) + 1);
  }
}

TEST(CollectionDMenuTest, EntersWithItsOwnRowsAndColumn) {
  // The collection R display sets textColumn 1; the collection D menu sets 3 again.
  TestRun run(3, 0, 1);
  run.keys().Type("1").Type("x").Type("4").Type("2");
  EXPECT_FALSE(run.Run().has_value());
  EXPECT_EQ(run.LastWait().RowText(4, 32, 19), "WORDS OF COLLECTION");
  EXPECT_EQ(run.program.shell.textColumn, 3);
  EXPECT_EQ(run.program.shell.infoRow, 24);
  EXPECT_EQ(run.program.shell.requestCode, 1);
}

}  // namespace
}  // namespace wordview
