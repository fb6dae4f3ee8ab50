#include "platform/memory/memory_machine.h"

#include <gtest/gtest.h>

namespace wordview {
namespace {

TEST(MemoryScreenTest, ConsoleAndVisibleCursorAreKeptApart) {
  MemoryScreen screen;
  screen.SetConsolePosition({5, 10});
  EXPECT_EQ(screen.VisibleCursor(), (ScreenPosition{5, 10}));
  screen.SetVisibleCursor({7, 81});
  EXPECT_EQ(screen.ConsolePosition(), (ScreenPosition{5, 10}));
  screen.ShowCursor(6, 7);
  EXPECT_EQ(screen.VisibleCursor(), (ScreenPosition{5, 10}));
  EXPECT_THROW(screen.SetConsolePosition({26, 1}), std::out_of_range);
  EXPECT_THROW(screen.SetVisibleCursor({1, 82}), std::out_of_range);
}

TEST(MemoryScreenTest, ConsoleWriteWrapsAndHonoursLineEnds) {
  MemoryScreen screen;
  screen.SetConsoleColours(15, 1);
  screen.SetConsolePosition({1, 79});
  screen.ConsoleWrite("abc\r\nd");
  const ScreenSnapshot& s = screen.state();
  EXPECT_EQ(s.RowBytes(1, 79, 2), "ab");
  EXPECT_EQ(s.RowBytes(2, 1, 1), "c");
  EXPECT_EQ(s.RowBytes(3, 1, 1), "d");
  EXPECT_EQ(s.At(3, 1).attribute, 0x1F);
  EXPECT_EQ(s.console, (ScreenPosition{3, 2}));
}

TEST(MemoryScreenTest, RenderShowsGlyphsAttributesAndCursor) {
  MemoryScreen screen;
  screen.WriteCell({1, 1}, 218, 0x4E);
  screen.WriteCell({1, 2}, 'x', 0x07);
  std::string text = screen.state().Render();
  EXPECT_NE(text.find("|\u250Cx  "), std::string::npos);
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
  EXPECT_EQ(machine.keyboard.waits(), 3);
}

TEST(MemoryKeyboardTest, KeysAtACountArriveWhenTheClockGetsThere) {
  MemoryMachine machine;
  machine.keyboard.TypeAtCount(150, "k");
  machine.clock.Wait(100);
  EXPECT_EQ(machine.keyboard.LookForKey(), "");
  machine.clock.Wait(100);
  EXPECT_EQ(machine.keyboard.LookForKey(), "k");

  MemoryMachine waiting;
  waiting.keyboard.TypeAtCount(500, "w");
  EXPECT_EQ(waiting.keyboard.WaitForKey(), "w");
  EXPECT_EQ(waiting.clock.total(), 500);
}

TEST(MemoryPrinterTest, ChosenWritesFailAndAreNotRecorded) {
  MemoryPrinter printer;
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
  EXPECT_EQ(records->ReadRecord(2, 4), std::string("ef\0\0", 4));
  EXPECT_EQ(records->ReadRecord(9, 2), std::string("\0\0", 2));
  EXPECT_FALSE(files.ReadWholeFile("NEW.DAT").has_value());
  files.OpenRecordFile("NEW.DAT");
  EXPECT_EQ(files.files.count("NEW.DAT"), 1u);
}

}  // namespace
}  // namespace wordview
