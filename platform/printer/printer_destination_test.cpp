/*
 * Tests printer destinations through their public functions: which strings are refused and in what
 * words, which terminal counts as the program's own, where the bytes end up, and whether a job's
 * descriptors close on exec. Real files, a pseudo-terminal and commands such as tee and cat take
 * the place of printers. The test that compares files reads them after EndJob; the one that lists
 * descriptors looks between Write and EndJob, while the job still holds them.
 */
#include "platform/printer/printer_destination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "testing/temp_dir.h"

namespace wordview {
namespace {

TEST(PrinterDestinationTest, MalformedDestinationsAreRefusedWithAMessage) {
  struct Case {
    const char* destination;
    const char* message;
  };
  // The /dev/tty rows hold even when the tests run without a terminal, because stat looks at the
  // node without opening it and its device number matches itself.
  const Case cases[] = {
      {"PRINTER.PRN",
       "is not file:PATH, text:PATH, device:PATH, command:CMD, pdf:PATH, cups:QUEUE or "
       "cups-raw:QUEUE"},
      {"lpt1:X",
       "is not file:PATH, text:PATH, device:PATH, command:CMD, pdf:PATH, cups:QUEUE or "
       "cups-raw:QUEUE"},
      {"file:", "names no path"},
      {"device:", "names no path"},
      {"pdf:", "names no path"},
      {"text:", "names no path"},
      {"cups:my office", "is not a CUPS queue's name"},
      {"cups-raw:a/b", "is not a CUPS queue's name"},
      {"command:", "names no command"},
      {"command:   ", "names no command"},
      {"command:lp -d 'office", "has an unclosed quote or a trailing backslash"},
      {"file:/dev/tty", "is the terminal wordview runs in"},
      {"device:/dev/tty", "is the terminal wordview runs in"},
      {"pdf:/dev/tty", "is the terminal wordview runs in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    std::string error;
    EXPECT_EQ(OpenPrinterDestination(c.destination, error), nullptr);
    EXPECT_EQ(error,
              std::string("wordview: printer destination '") + c.destination + "' " + c.message);
  }
}

TEST(PrinterDestinationTest, TheProgramsOwnTerminalIsRefusedAnotherTerminalLineIsNot) {
  // O_NOCTTY keeps the new terminal from becoming the controlling one of the test process. grantpt
  // and unlockpt have to succeed before the other end can be opened.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string line = ::ptsname(master);
  EXPECT_EQ(PrinterDestinationFault("device:" + line), "") << line;
  // Once it is the program's standard output, the same line is its own terminal.
  int slave = ::open(line.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  // Both results are kept in strings and standard output is put back before they are judged; a
  // failure message printed in between would go to the pseudo-terminal and be lost.
  int savedOutput = ::dup(STDOUT_FILENO);
  ::dup2(slave, STDOUT_FILENO);
  std::string fault = PrinterDestinationFault("device:" + line);
  std::string asFile = PrinterDestinationFault("file:" + line);
  ::dup2(savedOutput, STDOUT_FILENO);
  ::close(savedOutput);
  ::close(slave);
  ::close(master);
  EXPECT_EQ(fault, "is the terminal wordview runs in");
  EXPECT_EQ(asFile, "is the terminal wordview runs in");
}

TEST(PrinterDestinationTest, EachKindWritesWhereItSays) {
  TempDir dir;
  struct Case {
    std::string destination;
    std::string file;
  };
  // lp0 is created empty below because the device is opened without O_CREAT, so a missing file
  // would fail. An ordinary file can stand for a device since the lp ioctl's failure on it is
  // ignored.
  const Case cases[] = {
      {"file:" + dir.File("a.prn"), dir.File("a.prn")},
      {"device:" + dir.File("lp0"), dir.File("lp0")},
      {"command:tee " + dir.File("c.prn"), dir.File("c.prn")},
  };
  { std::ofstream(dir.File("lp0")) << ""; }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    std::string error;
    auto printer = OpenPrinterDestination(c.destination, error);
    ASSERT_NE(printer, nullptr) << error;
    printer->Write("\r\nX");
    // The file is read with no pause after this, so the tee case also depends on EndJob waiting
    // for the command to finish writing.
    printer->EndJob();
    EXPECT_EQ(ReadFileBytes(c.file), "\r\nX");
  }
  std::string error;
  auto pdf = OpenPrinterDestination("pdf:" + dir.File("p.pdf"), error);
  ASSERT_NE(pdf, nullptr) << error;
  pdf->Write("\r\nX");
  pdf->EndJob();
  // Only the five signature bytes are compared, as a PDF does not hold the stream byte for byte.
  EXPECT_EQ(ReadFileBytes(dir.File("p.pdf")).substr(0, 5), "%PDF-");
}

// The descriptors this process has open (not counting the one the listing itself used).
std::set<int> OpenDescriptors() {
  std::set<int> listed;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    listed.insert(std::stoi(entry.path().filename().string()));
  }
  // The second pass runs after the listing's own descriptor is closed, so F_GETFD fails on that
  // number and it drops out.
  std::set<int> fds;
  for (int fd : listed) {
    if (fcntl(fd, F_GETFD) >= 0) fds.insert(fd);
  }
  return fds;
}

// A job in progress must not hand its file, device or pipe to the sibling program, which
// runs in this process's place.
TEST(PrinterDestinationTest, WhatAJobHoldsOpenIsClosedOnExec) {
  TempDir dir;
  const std::string destinations[] = {
      "file:" + dir.File("a.prn"),
      "device:/dev/null",
      "command:cat",
      "pdf:" + dir.File("p.pdf"),
  };
  for (const std::string& destination : destinations) {
    SCOPED_TRACE(destination);
    std::string error;
    auto printer = OpenPrinterDestination(destination, error);
    ASSERT_NE(printer, nullptr) << error;
    // Taken after the printer is made but before its first byte, when no job has opened anything,
    // so whatever is new afterwards belongs to the job.
    std::set<int> before = OpenDescriptors();
    printer->Write("\r\nX");
    int held = 0;
    for (int fd : OpenDescriptors()) {
      if (before.count(fd) != 0) continue;
      int flags = fcntl(fd, F_GETFD);
      ++held;
      EXPECT_NE(flags & FD_CLOEXEC, 0) << "descriptor " << fd;
    }
    // Without this count the loop would pass with nothing to check.
    EXPECT_GT(held, 0) << "the job holds nothing open";
    printer->EndJob();
  }
}

}  // namespace
}  // namespace wordview
