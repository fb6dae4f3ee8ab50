// How the real destinations fail: each failure a user meets (a spooler that refuses the job,
// a command that dies or never reads, a full disk under a PDF, a FIFO without a reader or
// with one that goes away or stops reading) becomes its printer condition, raised by a write
// or by the end of the job, with the reason in the run's report. The recovery the program
// runs on each condition is tested on the in-memory machine (library/printing_test.cpp).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/printer/printer_destination.h"
#include "testing/full_file_system.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

constexpr long long kShortTimeOutMs = 300;

// What became of a job: the first failure, and whether the end of the job raised it.
struct JobResult {
  std::optional<PrinterCondition> condition;
  bool atEnd = false;
  std::string report;
};

// A job of a test line, `between`, then more than a pipe holds, then the end of the job.
JobResult RunJob(const std::string& destination, const std::function<void()>& between = {}) {
  std::string error;
  auto printer = OpenPrinterDestination(destination, error, {}, kShortTimeOutMs);
  EXPECT_NE(printer, nullptr) << error;
  JobResult result;
  if (!printer) return result;
  try {
    printer->Write("\r\n");
    if (between) between();
    printer->Write(std::string(256 * 1024, 'x'));
  } catch (const PrinterFailure& failure) {
    result.condition = failure.condition();
  }
  if (!result.condition) {
    try {
      printer->EndJob();
    } catch (const PrinterFailure& failure) {
      result.condition = failure.condition();
      result.atEnd = true;
    }
  }
  result.report = printer->Report();
  return result;
}

TEST(DestinationFailuresTest, EachFailureIsItsConditionWithTheReasonReported) {
  TempDir dir;
  std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = -1;
  auto openReader = [&] { reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); };
  struct Case {
    const char* name;
    std::string destination;
    std::function<void()> before;
    std::function<void()> between;
    PrinterCondition condition;
    bool atEnd;
    const char* reported;
  };
  const Case cases[] = {
      {"command exits 1 after reading everything",
       "command:sh -c 'cat >/dev/null; echo no such queue >&2; exit 1'",
       {},
       {},
       PrinterCondition::kDeviceFault,
       true,
       "sh exited with status 1"},
      {"command killed",
       "command:sh -c 'cat >/dev/null; kill -KILL $$'",
       {},
       {},
       PrinterCondition::kDeviceFault,
       true,
       "was killed by signal 9"},
      {"command never reads",
       "command:sleep 30",
       {},
       {},
       PrinterCondition::kTimeOut,
       false,
       "sleep took no input"},
      {"missing command",
       "command:/no/such/wordview-spooler",
       {},
       {},
       PrinterCondition::kUnavailable,
       false,
       "cannot start /no/such/wordview-spooler"},
      {"FIFO without a reader",
       "file:" + fifo,
       {},
       {},
       PrinterCondition::kUnavailable,
       false,
       "No such device or address"},
      {"FIFO whose reader goes away", "file:" + fifo, openReader, [&] { close(reader); },
       PrinterCondition::kDeviceFault, false, "Broken pipe"},
      {"FIFO whose reader stops reading",
       "file:" + fifo,
       openReader,
       {},
       PrinterCondition::kTimeOut,
       false,
       "the reader takes no bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reader = -1;
    if (c.before) c.before();
    JobResult result = RunJob(c.destination, c.between);
    if (reader >= 0 && !c.between) close(reader);
    ASSERT_TRUE(result.condition.has_value()) << "the job claimed success";
    EXPECT_EQ(*result.condition, c.condition);
    EXPECT_EQ(result.atEnd, c.atEnd);
    EXPECT_NE(result.report.find("0 print jobs"), std::string::npos) << result.report;
    EXPECT_NE(result.report.find(c.reported), std::string::npos) << result.report;
  }
  // What the spooler said on its standard error comes with the report.
  EXPECT_NE(RunJob(cases[0].destination).report.find("\nno such queue"), std::string::npos);
}

TEST(DestinationFailuresTest, APdfOnAFullFileSystemIsOutOfPaperAndLeavesNothing) {
  TempDir dir;
  FullFileSystem full(dir.File("full"));
  if (!full.mounted()) GTEST_SKIP() << full.why();
  JobResult result = RunJob("pdf:" + dir.File("full/listing.pdf"));
  ASSERT_TRUE(result.condition.has_value()) << "the job claimed success";
  EXPECT_EQ(*result.condition, PrinterCondition::kOutOfPaper);
  EXPECT_TRUE(result.atEnd);
  EXPECT_NE(result.report.find("No space left on device"), std::string::npos) << result.report;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("full"))) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"filler"}) << "no PDF and no half file";
}

// The text of a listing on a full disk is out of paper too, as the raw stream is.
TEST(DestinationFailuresTest, TextOnAFullFileSystemIsOutOfPaper) {
  TempDir dir;
  FullFileSystem full(dir.File("full"));
  if (!full.mounted()) GTEST_SKIP() << full.why();
  for (const char* kind : {"file:", "text:"}) {
    SCOPED_TRACE(kind);
    JobResult result = RunJob(kind + dir.File("full/listing"));
    ASSERT_TRUE(result.condition.has_value()) << "the job claimed success";
    EXPECT_EQ(*result.condition, PrinterCondition::kOutOfPaper);
    EXPECT_NE(result.report.find("No space left on device"), std::string::npos) << result.report;
  }
}

}  // namespace
}  // namespace wordview
