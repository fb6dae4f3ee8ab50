/*
 * Checks how the printer channel shapes text into lines, how it recovers its column after a failed
 * write and when it writes by itself. The tests drive the channel through a Program built on a
 * MemoryMachine, then compare the bytes its printer received and the column left in the print job.
 * Text first gathers in the job's pending output, so a flush has to come before the received bytes
 * are compared. Output and column carry over from call to call, so each case starts with a fresh
 * machine and program.
 */
#include "library/printer_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "testing/raises_program_error.h"

namespace wordview {
namespace {

TEST(PrinterChannelTest, ShapesEveryLineOfTheStream) {
  struct Case {
    const char* name;
    int columnBefore;
    std::string text;
    std::string bytes;
    int columnAfter;
  };
  const std::string eighty(80, 'x');
  // In the ESC case the escape code takes no column but the E does, so 79 of the 80 x's fill the
  // line and the last one starts the next, leaving column 1.
  const Case cases[] = {
      {"plain text", 0, "ABC", "ABC", 3},
      {"a carriage return becomes a line end", 5, "A\rB", "A\r\nB", 1},
      {"a line feed stays alone", 5, "A\n", "A\n", 6},
      {"control codes do not count", 0, "\x0E\x12" + eighty, "\x0E\x12" + eighty + "\r\n", 0},
      {"the letter of an ESC command does", 0,
       "\x1B"
       "E" +
           eighty,
       "\x1B"
       "E" +
           eighty.substr(1) + "\r\nx",
       1},
      {"the 80th character ends the line", 0, eighty, eighty + "\r\n", 0},
      {"the 81st goes on the next line", 0, eighty + "y", eighty + "\r\ny", 1},
      {"a text that fills the room stays", 70, std::string(10, 'z'), std::string(10, 'z') + "\r\n",
       0},
      {"a text longer than the room moves on", 70, std::string(11, 'z'),
       "\r\n" + std::string(11, 'z'), 11},
      {"its length counts control codes", 77,
       "\x12"
       "ab\x14",
       "\r\n\x12"
       "ab\x14",
       2},
      {"an empty line takes any text", 0, std::string(100, 'q'),
       std::string(80, 'q') + "\r\n" + std::string(20, 'q'), 20},
      {"codes above 127 are printable", 79, "\xC4", "\xC4\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMachine machine;
    Program program(machine.platform());
    // Setting the column directly imitates a line already begun while nothing is pending, so the
    // printer receives only what this text causes. From column 70, 11 characters exceed the room
    // of 10 and a line end goes first.
    program.printJob.printColumn = c.columnBefore;
    PrintText(program, c.text);
    FlushPrinterOutput(program);
    EXPECT_EQ(machine.printer.bytes(), c.bytes);
    EXPECT_EQ(program.printJob.printColumn, c.columnAfter);
    // Given as a lead and the rest, cut anywhere, the text is shaped as the one text.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      MemoryMachine parts;
      Program partsProgram(parts.platform());
      partsProgram.printJob.printColumn = c.columnBefore;
      // The room is judged by both lengths together: from column 77 the four-byte text exceeds the
      // room of 3 at every cut, even where each part alone would fit.
      PrintText(partsProgram, std::string_view(c.text).substr(0, cut),
                std::string_view(c.text).substr(cut));
      FlushPrinterOutput(partsProgram);
      EXPECT_EQ(parts.printer.bytes(), c.bytes) << "cut after " << cut;
      EXPECT_EQ(partsProgram.printJob.printColumn, c.columnAfter) << "cut after " << cut;
    }
  }
}

TEST(PrinterChannelTest, LineEndIsCarriageReturnAndLineFeed) {
  MemoryMachine machine;
  Program program(machine.platform());
  PrintText(program, "AB");
  PrintLineEnd(program);
  // The line end has put the column back to 0, so 79 characters fit without a break. Had it stayed
  // at 2, the room would be 78 and a second CR LF would come first.
  PrintText(program, std::string(79, 'c'));
  FlushPrinterOutput(program);
  EXPECT_EQ(machine.printer.bytes(), "AB\r\n" + std::string(79, 'c'));
  EXPECT_EQ(program.printJob.printColumn, 79);
}

TEST(PrinterChannelTest, APrinterFailureIsTheProgramsErrorWithItsCode) {
  for (PrinterCondition condition :
       {PrinterCondition::kTimeOut, PrinterCondition::kDeviceFault, PrinterCondition::kOutOfPaper,
        PrinterCondition::kUnavailable}) {
    SCOPED_TRACE(static_cast<int>(condition));
    MemoryMachine machine;
    Program program(machine.platform());
    PrintText(program, "AB");
    // This successful write records column 2 as taken, the value both failures below fall back to.
    FlushPrinterOutput(program);
    machine.printer.FailWrites(1, condition, 2);
    PrintText(program, "CD");
    EXPECT_TRUE(RaisesProgramError([&] { FlushPrinterOutput(program); },
                                   static_cast<int>(condition), Step::kPrinterWrite));
    // Nothing of the failed text reached the paper, so the line is still where it was, and
    // the text is not sent again with the next write.
    EXPECT_EQ(program.printJob.printColumn, 2);
    // The line end sets the column to 0 before the second failure, so getting 2 back shows that
    // the taken column is restored.
    PrintLineEnd(program);
    EXPECT_THROW(FlushPrinterOutput(program), ProgramError);
    EXPECT_EQ(program.printJob.printColumn, 2);
    PrintText(program, "EF");
    FlushPrinterOutput(program);
    EXPECT_EQ(machine.printer.bytes(), "ABEF");
  }
}

// The channel writes what has gathered in one piece when it is flushed, and by itself once
// 64 KB have gathered, never holding more.
TEST(PrinterChannelTest, WritesWhatHasGatheredInOnePiece) {
  struct Case {
    const char* name;
    int lines;       // of 78 characters and a line end
    int writesSent;  // before the flush
  };
  const Case cases[] = {
      {"a few lines wait for the flush", 3, 0},
      {"just under 64 KB waits", 65536 / 80, 0},
      {"64 KB go out by themselves", 65536 / 80 + 1, 1},
      {"twice that goes out twice", 2 * (65536 / 80 + 1), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMachine machine;
    Program program(machine.platform());
    std::string expected;
    for (int line = 0; line < c.lines; ++line) {
      std::string text(78, static_cast<char>('a' + line % 26));
      PrintText(program, text);
      PrintLineEnd(program);
      expected += text + "\r\n";
    }
    EXPECT_EQ(machine.printer.writes(), c.writesSent);
    EXPECT_LT(program.printJob.pendingOutput.size(), 65536u);
    FlushPrinterOutput(program);
    EXPECT_EQ(machine.printer.writes(), c.writesSent + 1);
    EXPECT_EQ(machine.printer.bytes(), expected);
    FlushPrinterOutput(program);
    EXPECT_EQ(machine.printer.writes(), c.writesSent + 1) << "nothing left to write";
  }
}

}  // namespace
}  // namespace wordview
