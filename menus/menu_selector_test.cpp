// The menu selector on the test package: panel geometry and colours under each display kind,
// the answers to valid, invalid and special keys, and the message line.
#include "menus/menu_selector.h"

#include <gtest/gtest.h>

#include "shell/colour_scheme.h"
#include "shell/start_up.h"
#include "testing/screen_golden.h"
#include "testing/test_case_names.h"
#include "testing/test_package.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

// The collection D menu of the test package: title of 19 characters, panel 27 wide at
// column 26, items from column 32, prompt on row 20, input at column 48.
constexpr MenuMessages kCollectionDBlock{
    .itemCount = 4, .base = 17, .title = 22, .invalidChoice = 21};
constexpr int kDLeft = 26;
constexpr int kDPromptRow = 20;
constexpr int kDInputColumn = kDLeft + 10 + 12;
// The main menu: title of 13 characters, panel 21 wide at column 29, prompt on row 23.
constexpr int kMainLeft = 29;
constexpr int kMainPromptRow = 23;

TEST(MenuLeftForTest, CentresThePanelWithHalvesGoingAwayFromZero) {
  struct Case {
    int width;
    int left;
  };
  const Case cases[] = {{20, 30}, {21, 29}, {27, 26}, {8, 36},
                        {79, 0},  {80, -1}, {81, -1}, {82, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(MenuLeftFor(c.width), c.left) << "width " << c.width;
  }
}

// The colours a panel shows, as attributes.
struct MenuLook {
  int displayKind;
  const char* name;
  int normal;  // screen, message line, echo
  int panel;   // frame and interior
  int title;
  int item;
  int prompt;
  int mark;
  int cursorStartLine;
};

// The collection D menu under each display kind.
const MenuLook kCollectionDLooks[] = {
    {0, "kind0", 0x1F, 0x44, 0x4E, 0x4F, 0x1E, 0x4E, 6},
    {1, "kind1", 0x07, 0x07, 0x0E, 0x07, 0x70, 0x70, 12},
    {2, "kind2", 0x07, 0x07, 0x0F, 0x07, 0x70, 0x70, 6},
};
// The main menu under each display kind.
const MenuLook kMainLooks[] = {
    {0, "kind0", 0x4F, 0x00, 0x0E, 0x0F, 0x4E, 0x0E, 6},
    {1, "kind1", 0x07, 0x07, 0x0E, 0x07, 0x70, 0x70, 12},
    {2, "kind2", 0x07, 0x07, 0x0F, 0x07, 0x70, 0x70, 6},
};

class FourItemMenuTest : public testing::TestWithParam<MenuLook> {};

TEST_P(FourItemMenuTest, DrawsTheCollectionDMenuCellByCell) {
  const MenuLook& look = GetParam();
  TestRun run(0, look.displayKind, 1);
  EXPECT_FALSE(run.Run().has_value());
  ASSERT_EQ(run.machine.keyboard.waitScreens().size(), 1u);
  const ScreenSnapshot& screen = run.LastWait();
  EXPECT_TRUE(
      MatchesGolden(screen, std::string("menus/golden/collection_d_menu_") + look.name + ".txt"));

  // The panel: rows 2 to 18, columns 26 to 52, corners and edges in the panel attribute.
  EXPECT_EQ(screen.At(2, kDLeft).character, 0xDA);
  EXPECT_EQ(screen.At(2, kDLeft).attribute, look.panel);
  EXPECT_EQ(screen.At(18, kDLeft + 26).character, 0xD9);
  EXPECT_EQ(screen.At(10, kDLeft + 26).character, 0xB3);
  EXPECT_EQ(screen.At(18, kDLeft + 27).attribute, look.normal);
  // Title at row 4, column L + 6, five blank panel columns in front of it.
  EXPECT_EQ(screen.RowText(4, kDLeft + 6, 19), "WORDS OF COLLECTION");
  EXPECT_EQ(screen.At(4, kDLeft + 6).attribute, look.title);
  EXPECT_EQ(screen.At(4, kDLeft + 5).attribute, look.panel);
  // Item k: three lines from row 3k + 3; the middle one carries the digit.
  EXPECT_EQ(screen.RowBytes(6, kDLeft + 6, 5), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(screen.RowBytes(16, kDLeft + 6, 15), "\xB3 4 \xB3 Main menu");
  EXPECT_EQ(screen.RowBytes(17, kDLeft + 6, 5), "\xC0\xC4\xC4\xC4\xD9");
  EXPECT_EQ(screen.At(16, kDLeft + 8).attribute, look.item);
  // Prompt on row 20 from column L + 7 in the prompt colours, the rest of the row normal.
  EXPECT_EQ(screen.RowText(kDPromptRow, kDLeft + 7, 14), " Your choice: ");
  EXPECT_EQ(screen.At(kDPromptRow, kDLeft + 7).attribute, look.prompt);
  EXPECT_EQ(screen.At(kDPromptRow, kDLeft + 6).attribute, look.normal);
  EXPECT_EQ(screen.At(kDPromptRow, kDLeft + 21).attribute, look.normal);
  EXPECT_EQ(screen.At(25, 80).attribute, look.normal);
  // The cursor waits one column behind the prompt's closing blank.
  EXPECT_TRUE(screen.cursorShown);
  EXPECT_EQ(screen.visibleCursor, (ScreenPosition{kDPromptRow, kDInputColumn}));
  EXPECT_EQ(screen.cursorStartLine, look.cursorStartLine);
}

INSTANTIATE_TEST_SUITE_P(DisplayKinds, FourItemMenuTest, testing::ValuesIn(kCollectionDLooks),
                         test_cases::CaseName);

class FiveItemMenuTest : public testing::TestWithParam<MenuLook> {};

TEST_P(FiveItemMenuTest, DrawsTheMainMenuCellByCell) {
  const MenuLook& look = GetParam();
  TestRun run(0, look.displayKind, 1);
  run.keys().Type("4");
  EXPECT_FALSE(run.Run().has_value());
  ASSERT_EQ(run.machine.keyboard.waitScreens().size(), 2u);
  const ScreenSnapshot& screen = run.LastWait();
  EXPECT_TRUE(MatchesGolden(screen, std::string("menus/golden/main_menu_") + look.name + ".txt"));

  // Panel rows 2 to 21, 21 columns from column 29; the title centred by the exact halving.
  EXPECT_EQ(screen.At(2, kMainLeft).character, 0xDA);
  EXPECT_EQ(screen.At(21, kMainLeft).character, 0xC0);
  EXPECT_EQ(screen.At(21, kMainLeft + 20).character, 0xD9);
  EXPECT_EQ(screen.At(21, kMainLeft).attribute, look.panel);
  EXPECT_EQ(screen.RowText(4, kMainLeft + 6, 13), "THE MAIN MENU");
  EXPECT_EQ(screen.At(4, kMainLeft + 6).attribute, look.title);
  EXPECT_EQ(screen.RowBytes(19, kMainLeft + 6, 10), "\xB3 5 \xB3 Quit");
  EXPECT_EQ(screen.At(19, kMainLeft + 6).attribute, look.item);
  EXPECT_EQ(screen.RowText(kMainPromptRow, kMainLeft + 7, 14), " Your choice: ");
  EXPECT_EQ(screen.At(kMainPromptRow, kMainLeft + 7).attribute, look.prompt);
  EXPECT_EQ(screen.At(1, 1).attribute, look.normal);
  EXPECT_EQ(screen.border, look.normal >> 4);
  EXPECT_EQ(screen.visibleCursor, (ScreenPosition{kMainPromptRow, kMainLeft + 22}));
  EXPECT_EQ(screen.cursorStartLine, look.cursorStartLine);
}

INSTANTIATE_TEST_SUITE_P(DisplayKinds, FiveItemMenuTest, testing::ValuesIn(kMainLooks),
                         test_cases::CaseName);

// Starts the program on the test package and prepares the collection D menu by hand, so that
// the selector's own results can be looked at when it returns.
void PrepareCollectionDMenu(TestRun& run, int displayKind, int delayFactor) {
  SetRequest(run.machine, 0, displayKind, delayFactor);
  StartUp(run.program);
  CollectionDScheme(run.program);
  PrepareMenu(run.program, kCollectionDBlock);
}

TEST(SelectorCallTest, AcceptedDigitMarksItsItemAndClearsTheRowsBelowThePanel) {
  for (const MenuLook& look : kCollectionDLooks) {
    for (int item = 1; item <= 4; ++item) {
      SCOPED_TRACE(std::string(look.name) + ", item " + std::to_string(item));
      TestRun run;
      PrepareCollectionDMenu(run, look.displayKind, 2);
      run.keys().Type(std::to_string(item));
      MenuSelector(run.program);

      EXPECT_EQ(run.program.menu.menuChoice, item);
      EXPECT_EQ(run.program.keys.specialKey, kSpecialNone);
      const ScreenSnapshot& screen = run.Screen();
      const int row = 2 + 2 + 3 * item;
      EXPECT_EQ(screen.RowText(row, kDLeft + 7, 3), " " + std::to_string(item) + " ");
      for (int column = kDLeft + 7; column < kDLeft + 10; ++column) {
        EXPECT_EQ(screen.At(row, column).attribute, look.mark) << "column " << column;
      }
      // The frame text on either side keeps the item colour.
      EXPECT_EQ(screen.At(row, kDLeft + 6).attribute, look.item);
      EXPECT_EQ(screen.At(row, kDLeft + 10).attribute, look.item);
      for (int r = kDPromptRow; r <= 25; ++r) {
        EXPECT_EQ(screen.RowText(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(screen.At(r, 1).attribute, look.normal) << "row " << r;
      }
      EXPECT_FALSE(screen.cursorShown);
      // The pause after the mark: delayFactor x 1000 counts.
      EXPECT_EQ(run.machine.clock.total(), 2000);
    }
  }
}

// Forwards to the machine's clock and keeps the screen as it was at every wait, so that what
// a pause shows can be looked at.
class WatchedClock : public Clock {
 public:
  explicit WatchedClock(MemoryMachine& machine) : machine_(machine) {}
  void Wait(long counts) override {
    screens.push_back(machine_.screen.state());
    machine_.clock.Wait(counts);
  }

  std::vector<ScreenSnapshot> screens;

 private:
  MemoryMachine& machine_;
};

TEST(SelectorCallTest, AcceptedDigitIsEchoedBehindThePromptDuringThePause) {
  for (const MenuLook& look : kCollectionDLooks) {
    SCOPED_TRACE(look.name);
    MemoryMachine machine;
    InstallTestPackage(machine);
    SetRequest(machine, 0, look.displayKind, 1);
    WatchedClock clock(machine);
    Platform platform{machine.screen,  machine.keyboard, machine.printer,
                      machine.handOff, machine.launcher, clock,
                      machine.files};
    Program program(platform);
    StartUp(program);
    CollectionDScheme(program);
    PrepareMenu(program, kCollectionDBlock);
    machine.keyboard.Type("3");
    MenuSelector(program);

    // The long wait is the only pause; it shows the digit at the input position in the
    // normal colours, behind the prompt, and the mark on item 3.
    ASSERT_EQ(clock.screens.size(), 1u);
    const ScreenSnapshot& pause = clock.screens[0];
    EXPECT_EQ(pause.RowText(kDPromptRow, kDLeft + 7, 14), " Your choice: ");
    EXPECT_EQ(pause.At(kDPromptRow, kDInputColumn).character, '3');
    EXPECT_EQ(pause.At(kDPromptRow, kDInputColumn).attribute, look.normal);
    EXPECT_EQ(pause.At(kDPromptRow, kDInputColumn + 1).character, ' ');
    EXPECT_EQ(pause.RowText(13, kDLeft + 7, 3), " 3 ");
    EXPECT_EQ(pause.At(13, kDLeft + 7).attribute, look.mark);
    // Afterwards the echo is gone with the rows below the panel.
    EXPECT_EQ(machine.screen.state().At(kDPromptRow, kDInputColumn).character, ' ');
  }
}

TEST(SelectorCallTest, NoPauseAfterTheMarkWithDelayFactorZero) {
  TestRun run;
  PrepareCollectionDMenu(run, 0, 0);
  run.keys().Type("2");
  MenuSelector(run.program);
  EXPECT_EQ(run.program.menu.menuChoice, 2);
  EXPECT_EQ(run.Screen().RowText(10, kDLeft + 7, 3), " 2 ");
  EXPECT_EQ(run.machine.clock.total(), 0);
}

TEST(SelectorCallTest, KeysTypedWhileTheMenuIsDrawnAreDiscarded) {
  TestRun run;
  PrepareCollectionDMenu(run, 0, 1);
  run.keys().TypeAhead("2").Type("3");
  MenuSelector(run.program);
  EXPECT_EQ(run.program.menu.menuChoice, 3);
  EXPECT_EQ(run.machine.keyboard.taken(), (std::vector<std::string>{"2", "3"}));
}

TEST(SelectorCallTest, SpecialKeysEndTheMenuAtOnce) {
  struct Case {
    const char* key;
    int16_t specialKey;
  };
  const Case cases[] = {{kCtrlR, 1}, {kCtrlE, 2}, {kCtrlD, 3}, {kCtrlN, 4}, {kCtrlB, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("key code " + std::to_string(c.key[0]));
    TestRun fresh;
    PrepareCollectionDMenu(fresh, 0, 1);
    fresh.keys().Type(c.key);
    MenuSelector(fresh.program);
    EXPECT_EQ(fresh.program.menu.menuChoice, 0);
    EXPECT_EQ(fresh.program.keys.specialKey, c.specialKey);
    // The panel and the prompt stay, with no echo, no mark and no pause.
    const ScreenSnapshot& screen = fresh.Screen();
    EXPECT_EQ(screen.RowText(kDPromptRow, kDLeft + 7, 14), " Your choice: ");
    EXPECT_EQ(screen.At(kDPromptRow, kDInputColumn).character, ' ');
    EXPECT_FALSE(screen.cursorShown);
    EXPECT_EQ(fresh.machine.clock.total(), 0);
  }
}

TEST(MenuSelectorRunTest, KeysThatAreNoItemShowTheMessageAndTheMenuWaitsOn) {
  const std::string keys[] = {
      "0", "5", "9", "\r", "\x1b", " ", "a", ExtendedKey(72), ExtendedKey(59), "\x03"};
  for (const std::string& key : keys) {
    SCOPED_TRACE("key bytes " + testing::PrintToString(key));
    TestRun run(0, 0, 1);
    run.keys().Type(key);
    EXPECT_FALSE(run.Run().has_value());
    ASSERT_EQ(run.machine.keyboard.waitScreens().size(), 2u);
    const ScreenSnapshot& before = run.machine.keyboard.waitScreens()[0];
    const ScreenSnapshot& after = run.LastWait();
    // Row 25: the prefix, the message and a blank from column L + 7, in the normal colours.
    EXPECT_EQ(after.RowText(25), std::string(kDLeft + 6, ' ') + "** Choose 1 to 4 " +
                                     std::string(80 - kDLeft - 6 - 17, ' '));
    EXPECT_EQ(after.At(25, kDLeft + 7).attribute, 0x1F);
    // Nothing else changed: no echo, no mark, and the cursor back at the input position.
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(after.RowBytes(row), before.RowBytes(row)) << "row " << row;
    }
    EXPECT_TRUE(after.cursorShown);
    EXPECT_EQ(after.visibleCursor, (ScreenPosition{kDPromptRow, kDInputColumn}));
    EXPECT_EQ(run.program.shell.requestCode, 1);
  }
}

TEST(MenuSelectorRunTest, MessageLineBlinksOnEachFurtherInvalidKeyAndGoesWithAValidOne) {
  TestRun run(0, 0, 2);
  run.keys().Type("7").Type("x").Type("4");
  EXPECT_FALSE(run.Run().has_value());
  const std::vector<ScreenSnapshot>& screens = run.machine.keyboard.waitScreens();
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0].RowText(25), std::string(80, ' '));
  EXPECT_EQ(screens[1].RowText(25, kDLeft + 7, 17), "** Choose 1 to 4 ");
  EXPECT_EQ(screens[2].RowText(25, kDLeft + 7, 17), "** Choose 1 to 4 ");
  // The main menu, reached with item 4, shows row 25 blank in its own colours.
  EXPECT_EQ(screens[3].RowText(4, kMainLeft + 6, 13), "THE MAIN MENU");
  EXPECT_EQ(screens[3].RowText(25), std::string(80, ' '));
  EXPECT_EQ(screens[3].At(25, kDLeft + 7).attribute, 0x4F);
  // Each message line pauses a short wait between blanking and writing; item 4 a long wait.
  EXPECT_EQ(run.machine.clock.total(), 2 * (50 + 50 + 1000));
}

TEST(MenuSelectorRunTest, InformationLineShowsOnTheRowOfTheMenuEnteredLast) {
  struct Case {
    const char* name;
    int request;
    std::vector<std::string> keys;  // up to the menu where Ctrl+A is pressed
    int infoRow;
    int promptRow;
  };
  const Case cases[] = {
      {"collection D menu", 0, {}, 24, kDPromptRow},
      {"collection R menu", 3, {}, 25, kDPromptRow},
      {"main menu after collection D", 0, {"4"}, 24, kMainPromptRow},
      {"main menu after collection R", 3, {"4"}, 25, kMainPromptRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run(c.request, 0, 1);
    for (const std::string& key : c.keys) run.keys().Type(key);
    run.keys().Type(kCtrlA);
    EXPECT_FALSE(run.Run().has_value());
    const ScreenSnapshot& screen = run.LastWait();
    const std::string info = kTestInfoText;
    EXPECT_EQ(screen.RowText(c.infoRow, 2, static_cast<int>(info.size())), info);
    EXPECT_EQ(screen.At(c.infoRow, 2).attribute, 14);
    // The menu keeps waiting at its input position.
    EXPECT_EQ(run.machine.keyboard.waitScreens().size(), c.keys.size() + 2);
    EXPECT_TRUE(screen.cursorShown);
    EXPECT_EQ(screen.visibleCursor.row, c.promptRow);
  }
}

}  // namespace
}  // namespace wordview
