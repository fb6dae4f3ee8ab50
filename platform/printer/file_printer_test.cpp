/*
 * Runs FilePrinter against real files, a FIFO and devices, checking the bytes left behind and the
 * condition each failure raises. Each test works in a temporary directory and drives the printer
 * through the calls a print job makes. The last one puts two printers on one path, the first
 * finished from another thread, to show the lock held from a job's first write to its end.
 */
#include "platform/printer/file_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/temp_dir.h"

#include <chrono>
#include <thread>

namespace wordview {
namespace {

TEST(FilePrinterTest, AppendsEachJobToWhatTheFileHeld) {
  TempDir dir;
  std::string path = dir.File("PRINTER.PRN");
  { std::ofstream(path, std::ios::binary) << "old"; }
  FilePrinter printer(path);
  printer.Write("\r\n");
  // The explicit length keeps the zero byte, which would otherwise end the string after "a".
  printer.Write(std::string("a\0b", 3));
  printer.EndJob();
  printer.Write("second\r\n");
  printer.EndJob();
  // 16 bytes: 3 of "old", 2 of the line end, 3 around the zero byte and 8 of the second job.
  EXPECT_EQ(ReadFileBytes(path), std::string("old\r\na\0bsecond\r\n", 16));
}

TEST(FilePrinterTest, NothingIsCreatedBeforeTheFirstByte) {
  TempDir dir;
  std::string path = dir.File("PRINTER.PRN");
  FilePrinter printer(path);
  // No Write has opened a descriptor, so EndJob returns at once and creates no file.
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(path), "<missing>");
}

// A regular file takes a job's pages together from its first byte to its end; a FIFO's reader
// and a device get each page.
TEST(FilePrinterTest, ARegularFileTakesPagesTogether) {
  TempDir dir;
  std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The read end must be open first, since the printer's non-blocking open of a FIFO without a
  // reader fails; O_NONBLOCK here keeps this open from waiting for a writer.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    std::string path;
    bool together;
  };
  for (const Case& c :
       {Case{dir.File("PRINTER.PRN"), true}, Case{fifo, false}, Case{"/dev/null", false}}) {
    SCOPED_TRACE(c.path);
    FilePrinter printer(c.path);
    EXPECT_FALSE(printer.TakesPagesTogether()) << "before the job's first byte";
    printer.Write("\r\n");
    EXPECT_EQ(printer.TakesPagesTogether(), c.together);
    printer.EndJob();
    EXPECT_FALSE(printer.TakesPagesTogether()) << "after the job's end";
  }
  close(reader);
}

struct FileFailureCase {
  const char* name;
  std::string path;
  PrinterCondition condition;
};

TEST(FilePrinterTest, ReportsEachConditionAndTakesNothing) {
  TempDir dir;
  const FileFailureCase cases[] = {
      {"folder missing", dir.File("no/such/PRINTER.PRN"), PrinterCondition::kUnavailable},
      {"a directory", dir.File(""), PrinterCondition::kUnavailable},
      {"disk full", "/dev/full", PrinterCondition::kOutOfPaper},
      {"a link to nothing", dir.File("LINKED.PRN"), PrinterCondition::kUnavailable},
  };
  // The printer's plain open finds no target (ENOENT), the O_EXCL one stops at the link itself
  // (EEXIST), and the plain retry fails with ENOENT again, hence kUnavailable.
  ASSERT_EQ(::symlink(dir.File("ELSEWHERE").c_str(), dir.File("LINKED.PRN").c_str()), 0);
  for (const FileFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    FilePrinter printer(c.path);
    try {
      printer.Write("\r\n");
      ADD_FAILURE() << "the write claimed success";
    } catch (const PrinterFailure& failure) {
      EXPECT_EQ(failure.condition(), c.condition) << failure.what();
    }
    // The failure has already closed the file, so ending the job here must not raise a second
    // time.
    printer.EndJob();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("ELSEWHERE")), "<missing>") << "created through the link";
}

// Two sessions printing to one file: the second job waits for the first one's end, so the
// jobs never interleave; one that waits past the time-out is the printer's time-out.
TEST(FilePrinterTest, AJobWaitsForAnotherSessionsJobToEnd) {
  struct Case {
    const char* name;
    int firstEndsAfterMs;
    long long timeOutMs;
    bool timesOut;
  };
  const Case cases[] = {
      {"ends in time", 100, 5000, false},
      {"ends too late", 1500, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.File("PRINTER.PRN");
    FilePrinter first(path);
    // Taken before the thread starts, so the second printer is certain to find the file locked.
    first.Write("first job ");
    std::thread rest([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.firstEndsAfterMs));
      first.Write("ends\r\n");
      first.EndJob();
    });
    int waits = 0;
    PrinterHooks hooks;
    hooks.beforeWaiting = [&waits] { ++waits; };
    FilePrinter second(path, std::move(hooks), c.timeOutMs);
    try {
      second.Write("second job\r\n");
      second.EndJob();
      EXPECT_FALSE(c.timesOut) << "wrote while the other job held the file";
    } catch (const PrinterFailure& failure) {
      EXPECT_TRUE(c.timesOut) << failure.what();
      EXPECT_EQ(failure.condition(), PrinterCondition::kTimeOut);
      EXPECT_EQ(std::string(failure.what()), path + ": another job holds the file");
    }
    // Joined before the file is read, so that the first job's last bytes are in it even when the
    // second gave up at 300 ms of the 1500.
    rest.join();
    EXPECT_EQ(waits, 1) << "the screen is made current before the wait";
    EXPECT_EQ(ReadFileBytes(path),
              c.timesOut ? "first job ends\r\n" : "first job ends\r\nsecond job\r\n");
  }
}

}  // namespace
}  // namespace wordview
