/*
 * Checks the in-memory machine's own behaviour, so that tests built on it can trust what they
 * inspect. The tests script input or faults first, then act through the platform calls, then
 * compare the recorded state: rendered screen, counters, taken keys, printed bytes or file
 * contents. Screen, printer and file tests use the part alone, while keyboard tests need a whole
 * machine because scripted keys can depend on its clock.
 */
#include "platform/memory/memory_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace wordview {
namespace {

// The screen's rules are the shared model's (screen_model_test.cpp); the memory screen adds
// that a position outside the screen is the caller's fault, and counts what reached it.
TEST(MemoryScreenTest, APositionOutsideTheScreenThrowsAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(MemoryScreen&)> act;
  };
  // Console columns end at 80 but the visible cursor may stand at 81, so the first bad column is
  // 81 for one and 82 for the other.
  const Case cases[] = {
      {"console row 26",
       [](MemoryScreen& s) {
         s.SetConsolePosition({26, 1});
       }},
      {"console row 0",
       [](MemoryScreen& s) {
         s.SetConsolePosition({0, 5});
       }},
      {"console column 81",
       [](MemoryScreen& s) {
         s.SetConsolePosition({1, 81});
       }},
      {"visible cursor column 82",
       [](MemoryScreen& s) {
         s.SetVisibleCursor({1, 82});
       }},
      {"visible cursor column 0",
       [](MemoryScreen& s) {
         s.SetVisibleCursor({3, 0});
       }},
      {"cell in column 81",
       [](MemoryScreen& s) {
         s.WriteCell({1, 81}, 'x', 7);
       }},
      {"cell in row 26",
       [](MemoryScreen& s) {
         s.WriteCell({26, 1}, 'x', 7);
       }},
  };
  for (const Case& c : cases) {
    MemoryScreen screen;
    // Moves off the starting position, so that a rejected call that still reset the console to row
    // 1, column 1 would show in the rendering.
    screen.SetConsolePosition({5, 10});
    const std::string before = RenderScreen(screen.state());
    EXPECT_THROW(c.act(screen), std::out_of_range) << c.name;
    EXPECT_EQ(RenderScreen(screen.state()), before) << c.name;
    EXPECT_EQ(screen.cellWrites(), 0) << c.name;
  }
  MemoryScreen screen;
  screen.SetVisibleCursor({7, 81});  // one past the end of a row is a place the cursor may be
  EXPECT_EQ(screen.VisibleCursor(), (ScreenPosition{7, 81}));
}

TEST(MemoryScreenTest, CountsEachKindOfOperation) {
  MemoryScreen screen;
  screen.ClearScreen();
  screen.ConsoleWrite("ab");
  screen.ConsoleWrite("c");
  // Row 2 keeps this cell clear of the console text, which fills columns 1 to 3 of row 1 across
  // two writes.
  screen.WriteCell({2, 2}, 'x', 0x1F);
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.consoleWrites(), 2);
  EXPECT_EQ(screen.cellWrites(), 1);
  EXPECT_EQ(screen.state().RowBytes(1, 1, 3), "abc");
  EXPECT_EQ(screen.state().At(2, 2), (ScreenCell{'x', 0x1F}));
}

TEST(MemoryScreenTest, RenderShowsGlyphsAttributesAndCursor) {
  MemoryScreen screen;
  screen.WriteCell({1, 1}, 218, 0x4E);
  screen.WriteCell({1, 2}, 'x', 0x07);
  std::string text = RenderScreen(screen.state());
  EXPECT_NE(text.find("|\u250Cx  "), std::string::npos);
  // Letters stand for distinct attributes: 0x4E (78) gets a, and 7 gets b, shared by the written x
  // and the untouched blanks after it.
  EXPECT_NE(text.find("|abbb"), std::string::npos);
  EXPECT_NE(text.find("a =  78: yellow on red"), std::string::npos);
  EXPECT_NE(text.find("b =   7: light grey on black"), std::string::npos);
  EXPECT_NE(text.find("cursor: hidden at row 1 column 1"), std::string::npos);
}

TEST(MemoryKeyboardTest, TypedAheadKeysAreWaitingWaitKeysArriveAtWaits) {
  MemoryMachine machine;
  machine.keyboard.TypeAhead("x").Type("a").TypeAhead("b").Type("c");
  EXPECT_EQ(machine.keyboard.LookForKey(), "x");  // typed before the program looked
  EXPECT_EQ(machine.keyboard.LookForKey(), "");   // "a" is not typed yet
  EXPECT_EQ(machine.keyboard.WaitForKey(), "a");
  EXPECT_EQ(machine.keyboard.LookForKey(), "b");  // typed while the program worked on "a"
  EXPECT_EQ(machine.keyboard.WaitForKey(), "c");
  EXPECT_THROW(machine.keyboard.WaitForKey(), ScriptExhausted);
  // The wait that threw counts too: "a", "c" and the exhausted one make 3.
  EXPECT_EQ(machine.keyboard.waits(), 3);
}

TEST(MemoryKeyboardTest, KeysAtACountArriveWhenTheClockGetsThere) {
  MemoryMachine machine;
  machine.keyboard.TypeAtCount(150, "k");
  // The total stands at 100, short of 150; the second wait brings it to 200 and the key is due.
  machine.clock.Wait(100);
  EXPECT_EQ(machine.keyboard.LookForKey(), "");
  machine.clock.Wait(100);
  EXPECT_EQ(machine.keyboard.LookForKey(), "k");

  MemoryMachine waiting;
  waiting.keyboard.TypeAtCount(500, "w");
  // With no key buffered, the blocking wait itself moves the clock from 0 to 500.
  EXPECT_EQ(waiting.keyboard.WaitForKey(), "w");
  EXPECT_EQ(waiting.clock.total(), 500);
}

TEST(MemoryPrinterTest, ChosenWritesFailAndAreNotRecorded) {
  MemoryPrinter printer;
  // Indexes are 0-based and the default count is 1, so only the second write, "cd", fails and the
  // third goes through.
  printer.FailWrites(1, PrinterCondition::kOutOfPaper);
  printer.Write("ab");
  try {
    printer.Write("cd");
    FAIL() << "the second write should fail";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.code(), 27);
  }
  printer.Write("ef");
  EXPECT_EQ(printer.bytes(), "abef");
  EXPECT_EQ(printer.failures(), 1);
}

TEST(MemoryFilesTest, RecordsReadAsZerosPastTheEndAndMissingFilesAreCreated) {
  MemoryFiles files;
  files.files["T.DAT"] = "abcdef";
  auto records = files.OpenRecordFile("T.DAT");
  // Record 2 of 4 bytes starts at offset 4, where only "ef" remains. The explicit length keeps the
  // zero bytes, at which a plain literal conversion would stop.
  EXPECT_EQ(records->ReadRecord(2, 4), std::string("ef\0\0", 4));
  EXPECT_EQ(records->ReadRecord(9, 2), std::string("\0\0", 2));
  // Must come before the open below, which creates the file; a whole read of a missing name
  // reports nothing.
  EXPECT_FALSE(files.ReadWholeFile("NEW.DAT").has_value());
  files.OpenRecordFile("NEW.DAT");
  EXPECT_EQ(files.files.count("NEW.DAT"), 1u);
}

}  // namespace
}  // namespace wordview
