#include "platform/printer/file_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "testing/temp_dir.h"

namespace wordview {
namespace {

TEST(FilePrinterTest, AppendsEachJobToWhatTheFileHeld) {
  TempDir dir;
  std::string path = dir.File("PRINTER.PRN");
  { std::ofstream(path, std::ios::binary) << "old"; }
  FilePrinter printer(path);
  printer.Write("\r\n");
  printer.Write(std::string("a\0b", 3));
  printer.EndJob();
  printer.Write("second\r\n");
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(path), std::string("old\r\na\0bsecond\r\n", 16));
}

TEST(FilePrinterTest, NothingIsCreatedBeforeTheFirstByte) {
  TempDir dir;
  std::string path = dir.File("PRINTER.PRN");
  FilePrinter printer(path);
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(path), "<missing>");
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
    printer.EndJob();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("ELSEWHERE")), "<missing>") << "created through the link";
}

}  // namespace
}  // namespace wordview
