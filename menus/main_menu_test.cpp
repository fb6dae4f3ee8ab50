// Whole runs from start-up through the menus to each way out: the special keys from every
// menu and from inside the actions, the main menu's hand-off items, and quitting.
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include "testing/test_package.h"

namespace wordview {
namespace {

// The title of each menu of the test package, as it shows on row 4.
constexpr char kCollectionDTitle[] = "WORDS OF COLLECTION";
constexpr char kCollectionRTitle[] = "COLLECTION R";
constexpr char kMainTitle[] = "THE MAIN MENU";

bool ShowsMenu(const ScreenSnapshot& screen, const std::string& title) {
  return screen.RowText(4).find(title) != std::string::npos;
}

// Fills the bytes this program never touches, so that a stray write shows.
void FillForeignBytes(MemoryMachine& machine) {
  for (int offset : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15}) {
    machine.handOff.block[offset] = static_cast<std::uint8_t>(0xA0 + offset);
  }
}

void ExpectForeignBytesKept(const MemoryMachine& machine) {
  for (int offset : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 14, 15}) {
    EXPECT_EQ(machine.handOff.block[offset], 0xA0 + offset) << "byte " << offset;
  }
}

// A road to a place where a key is read, then one key there.
struct SpecialKeyCase {
  const char* name;
  int request;                    // 3 starts in the collection R menu, 0 in collection D
  std::vector<std::string> road;  // keys typed at the waits before the special key
  const char* key;
  // Either a hand-off with this result code and background byte...
  int resultCode;
  int background;
  // ...or (resultCode 0) the menu shown next, with the requestCode it sets.
  const char* nextMenu;
  int nextRequestCode;
};

const SpecialKeyCase kSpecialKeyCases[] = {
    // In the collection D menu.
    {"D menu Ctrl+R", 0, {}, kCtrlR, 4, 1, nullptr, 0},
    {"D menu Ctrl+D", 0, {}, kCtrlD, 6, 1, nullptr, 0},
    {"D menu Ctrl+E", 0, {}, kCtrlE, 0, 0, kMainTitle, 3},
    {"D menu Ctrl+N", 0, {}, kCtrlN, 0, 0, kCollectionDTitle, 1},
    {"D menu Ctrl+B", 0, {}, kCtrlB, 0, 0, kCollectionDTitle, 1},
    // In the collection R menu.
    {"R menu Ctrl+R", 3, {}, kCtrlR, 4, 0, nullptr, 0},
    {"R menu Ctrl+D", 3, {}, kCtrlD, 6, 0, nullptr, 0},
    {"R menu Ctrl+E", 3, {}, kCtrlE, 0, 0, kMainTitle, 3},
    {"R menu Ctrl+N", 3, {}, kCtrlN, 0, 0, kCollectionRTitle, 2},
    {"R menu Ctrl+B", 3, {}, kCtrlB, 0, 0, kCollectionRTitle, 2},
    // In the main menu.
    {"main menu Ctrl+R", 0, {"4"}, kCtrlR, 4, 4, nullptr, 0},
    {"main menu Ctrl+D", 0, {"4"}, kCtrlD, 6, 4, nullptr, 0},
    {"main menu Ctrl+E", 0, {"4"}, kCtrlE, 0, 0, kMainTitle, 3},
    {"main menu Ctrl+N", 3, {"4"}, kCtrlN, 0, 0, kMainTitle, 3},
    {"main menu Ctrl+B", 3, {"4"}, kCtrlB, 0, 0, kMainTitle, 3},
    // While the range view asks for its first word.
    {"range view Ctrl+R", 0, {"1"}, kCtrlR, 4, 1, nullptr, 0},
    {"range view Ctrl+D", 0, {"1"}, kCtrlD, 6, 1, nullptr, 0},
    {"range view Ctrl+E", 0, {"1"}, kCtrlE, 0, 0, kMainTitle, 3},
    {"range view Ctrl+N", 0, {"1"}, kCtrlN, 0, 0, kCollectionDTitle, 1},
    // At the end-of-list notice of the whole view.
    {"whole view Ctrl+R", 0, {"2"}, kCtrlR, 4, 1, nullptr, 0},
    {"whole view Ctrl+D", 0, {"2"}, kCtrlD, 6, 1, nullptr, 0},
    {"whole view Ctrl+B", 0, {"2"}, kCtrlB, 0, 0, kCollectionDTitle, 1},
    // At the first question of the printing dialogue.
    {"printing Ctrl+R", 0, {"3"}, kCtrlR, 4, 1, nullptr, 0},
    {"printing Ctrl+N", 0, {"3"}, kCtrlN, 0, 0, kCollectionDTitle, 1},
    // At the closing prompt under a collection R entry.
    {"R entry Ctrl+R", 3, {"2"}, kCtrlR, 4, 0, nullptr, 0},
    {"R entry Ctrl+D", 3, {"2"}, kCtrlD, 6, 0, nullptr, 0},
    {"R entry Ctrl+E", 3, {"2"}, kCtrlE, 0, 0, kMainTitle, 3},
    {"R entry Ctrl+N", 3, {"2"}, kCtrlN, 0, 0, kCollectionRTitle, 2},
    // A main menu reached through Ctrl+E redraws itself on Ctrl+N.
    {"main menu by Ctrl+E, then Ctrl+N", 0, {kCtrlE}, kCtrlN, 0, 0, kMainTitle, 3},
};

TEST(SpecialKeyTest, EachSpecialKeyLeavesOrNavigatesFromEveryMenuAndAction) {
  for (const SpecialKeyCase& c : kSpecialKeyCases) {
    SCOPED_TRACE(c.name);
    TestRun run(c.request, 0, 1);
    FillForeignBytes(run.machine);
    for (const std::string& key : c.road) run.keys().Type(key);
    run.keys().Type(c.key);
    std::optional<RunOutcome> outcome = run.Run();
    const MemoryMachine& machine = run.machine;

    if (c.resultCode != 0) {
      ASSERT_TRUE(outcome.has_value());
      EXPECT_EQ(*outcome, RunOutcome::kHandOff);
      EXPECT_EQ(machine.handOff.block[0], c.resultCode);
      EXPECT_EQ(machine.handOff.block[6], c.background);
      // Start-up cleared byte 0; the hand-off wrote byte 0 and byte 6, nothing else.
      EXPECT_EQ(machine.handOff.writtenOffsets, (std::vector<int>{0, 0, 6}));
      EXPECT_EQ(machine.launcher.locateCalls, 1);
      EXPECT_EQ(machine.keyboard.waits(), static_cast<int>(c.road.size()) + 1);
    } else {
      EXPECT_FALSE(outcome.has_value());
      ASSERT_EQ(machine.keyboard.waits(), static_cast<int>(c.road.size()) + 2);
      EXPECT_TRUE(ShowsMenu(run.LastWait(), c.nextMenu));
      EXPECT_EQ(run.program.shell.requestCode, c.nextRequestCode);
      // The key was taken by SpecialKeyExit, so the menu waits for a new one.
      EXPECT_EQ(run.program.keys.specialKey, kSpecialNone);
      EXPECT_EQ(machine.handOff.writtenOffsets, (std::vector<int>{0}));
      EXPECT_EQ(machine.launcher.locateCalls, 0);
    }
    ExpectForeignBytesKept(machine);
  }
}

TEST(LeavingTest, MainMenuItemsHandTheirResultCodeAndTheMenuBackground) {
  struct Case {
    const char* name;
    int displayKind;
    const char* item;
    int resultCode;
    int background;
  };
  const Case cases[] = {
      {"item 1, colour display", 0, "1", 5, 4},
      {"item 4, colour display", 0, "4", 4, 4},
      {"item 1, monochrome display", 1, "1", 5, 0},
      {"item 4, bright monochrome display", 2, "4", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run(0, c.displayKind, 1);
    FillForeignBytes(run.machine);
    run.keys().Type("4").Type(c.item);
    std::optional<RunOutcome> outcome = run.Run();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, RunOutcome::kHandOff);
    EXPECT_EQ(run.machine.handOff.block[0], c.resultCode);
    EXPECT_EQ(run.machine.handOff.block[6], c.background);
    EXPECT_EQ(run.machine.launcher.locateCalls, 1);
    ExpectForeignBytesKept(run.machine);
    // The screen keeps the main menu with the chosen item marked; the cursor is hidden.
    EXPECT_TRUE(ShowsMenu(run.Screen(), kMainTitle));
    EXPECT_FALSE(run.Screen().cursorShown);
  }
}

TEST(LeavingTest, MainMenuReachesBothCollectionMenus) {
  struct Case {
    const char* item;
    const char* title;
    int requestCode;
    int infoRow;
  };
  const Case cases[] = {{"2", kCollectionDTitle, 1, 24}, {"3", kCollectionRTitle, 2, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("item ") + c.item);
    TestRun run(3, 0, 1);
    run.keys().Type("4").Type(c.item);
    EXPECT_FALSE(run.Run().has_value());
    EXPECT_TRUE(ShowsMenu(run.LastWait(), c.title));
    EXPECT_EQ(run.program.shell.requestCode, c.requestCode);
    EXPECT_EQ(run.program.shell.infoRow, c.infoRow);
  }
}

TEST(QuitTest, FarewellOnAClearedScreenWithoutAHandOff) {
  struct Case {
    const char* name;
    int delayFactor;
    bool keyDuringFarewell;
    bool keyTaken;  // the closing wait polled and took the key
  };
  const Case cases[] = {
      {"full wait", 1, false, false},
      {"a key ends the wait", 1, true, true},
      {"no wait with delay factor 0", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run(1, 0, c.delayFactor);
    FillForeignBytes(run.machine);
    run.keys().Type("4").Type("5");
    if (c.keyDuringFarewell) run.keys().TypeAhead("z");
    std::optional<RunOutcome> outcome = run.Run();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, RunOutcome::kQuit);

    // Message 10 on row 1 in the main menu's ordinary colours, every other cell blank.
    const ScreenSnapshot& screen = run.Screen();
    EXPECT_EQ(screen.RowText(1), "Goodbye from wordview" + std::string(59, ' '));
    EXPECT_EQ(screen.At(1, 1).attribute, 0x4F);
    for (int row = 2; row <= 25; ++row) {
      EXPECT_EQ(screen.RowText(row), std::string(80, ' ')) << "row " << row;
      EXPECT_EQ(screen.At(row, 40).attribute, 0x4F) << "row " << row;
    }
    EXPECT_EQ(screen.console, (ScreenPosition{2, 1}));

    // Start-up's clearing of byte 0 is the only write; no sibling is looked for or run.
    EXPECT_EQ(run.machine.handOff.block[0], 0);
    EXPECT_EQ(run.machine.handOff.writtenOffsets, (std::vector<int>{0}));
    EXPECT_EQ(run.machine.launcher.locateCalls, 0);
    EXPECT_EQ(run.machine.launcher.runs, 0);
    ExpectForeignBytesKept(run.machine);
    EXPECT_EQ(run.machine.handOff.block[6], 0xA6);
    const std::vector<std::string>& taken = run.machine.keyboard.taken();
    EXPECT_EQ(!taken.empty() && taken.back() == "z", c.keyTaken);
  }
}

}  // namespace
}  // namespace wordview
