// The CUPS destinations against a real scheduler started by the test on the loopback: a job
// reaches the queue as the PDF of its sheets (cups:) or as the very stream file: writes
// (cups-raw:), the default queue is found, and a missing queue, a stopped one, one that
// does not accept jobs and one that refuses the job fail it with their printer conditions;
// the line after the end names the queue and the job.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/printer/printer_destination.h"
#include "testing/command_output.h"
#include "testing/cups_jobs.h"
#include "testing/private_cupsd.h"
#include "testing/slow_link.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

using namespace std::chrono_literals;

// A short listing: the test line, a header and two entries, as the print job sends them.
const std::string kJob =
    "\r\n\x0E\x1B"
    "EGLOSSARY\x14              PAGE 1 \r\n\x12\x1B"
    "F\r\n\n\r\n\x1B"
    "E\r\nKERNING\r\n\x1B"
    "F  Moving two letters closer together.\r\n\x1B"
    "E\r\nLEADING\r\n\x1B"
    "F  The space between lines.\r\n";

struct JobResult {
  std::optional<PrinterCondition> condition;
  std::string report;
};

// The job in two writes and its end, as the print job gives it to the destination.
JobResult RunJob(const std::string& destination) {
  std::string error;
  auto printer = OpenPrinterDestination(destination, error);
  EXPECT_NE(printer, nullptr) << error;
  JobResult result;
  if (!printer) return result;
  try {
    printer->Write(kJob.substr(0, 2));
    printer->Write(kJob.substr(2));
    EXPECT_TRUE(printer->AwaitTaken());
    printer->EndJob();
  } catch (const PrinterFailure& failure) {
    result.condition = failure.condition();
  }
  result.report = printer->Report();
  return result;
}

TEST(CupsDestinationTest, JobsReachTheQueueOrFailWithTheirCondition) {
  PrivateCupsd cupsd;
  if (!cupsd.why().empty()) GTEST_SKIP() << cupsd.why();
  for (const char* queue : {"office", "stopped", "closed", "denied"}) cupsd.AddQueue(queue);
  cupsd.Run("lpadmin -d office");
  cupsd.Run("cupsdisable stopped");
  cupsd.Run("cupsreject closed");
  cupsd.Run("lpadmin -p denied -u deny:$(id -un)");  // takes jobs, but not from us

  TempDir dir;
  ASSERT_EQ(RunJob("file:" + dir.File("PRINTER.PRN")).condition, std::nullopt);
  const std::string stream = ReadFileBytes(dir.File("PRINTER.PRN"));
  ASSERT_EQ(stream, kJob);

  struct Case {
    std::string destination;
    std::optional<PrinterCondition> condition;
    std::string reported;  // in the line after the end
    bool pdf;              // what the queue received, when it did
  };
  const Case cases[] = {
      {"cups-raw:office", std::nullopt, "1 print job sent raw to CUPS queue office as job office-",
       false},
      {"cups:office", std::nullopt, "1 print job sent to CUPS queue office as job office-", true},
      {"cups:", std::nullopt, "1 print job sent to the default CUPS queue as job office-", true},
      {"cups:nosuch", PrinterCondition::kUnavailable, "there is no CUPS queue nosuch", false},
      {"cups:stopped", PrinterCondition::kTimeOut, "CUPS queue stopped is stopped", false},
      {"cups-raw:closed", PrinterCondition::kTimeOut, "CUPS queue closed does not accept jobs",
       false},
      {"cups:denied", PrinterCondition::kDeviceFault, "CUPS queue denied refused the job", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    std::filesystem::remove(cupsd.Captured("office"));
    JobResult result = RunJob(c.destination);
    EXPECT_EQ(result.condition, c.condition);
    EXPECT_NE(result.report.find(c.reported), std::string::npos) << result.report;
    if (c.condition) {
      EXPECT_NE(result.report.find("0 print jobs"), std::string::npos) << result.report;
      continue;
    }
    std::string received = cupsd.AwaitCaptured("office");
    if (!c.pdf) {
      EXPECT_EQ(received, stream) << "the queue received other bytes than file: writes";
      continue;
    }
    ASSERT_EQ(received.rfind("%PDF-", 0), 0u) << received.substr(0, 40);
    std::string pdf = dir.File("received.pdf");
    dir.Write("received.pdf", received);
    EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           1\n"),
              std::string::npos);
    std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    for (const char* word : {"GLOSSARY", "PAGE 1", "KERNING", "The space between lines."}) {
      EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    }
  }
}

// A job left while it is sent to the queue over a slow link is cancelled at the queue,
// never left half received there nor printed later, and the line after the end says so; a
// job left once the queue had all of it and printed it counts as sent. The tool is asked to
// stop, not killed, so that it can cancel the job it sends.
TEST(CupsDestinationTest, AJobLeftWhileItIsSentIsCancelledAtTheQueue) {
  PrivateCupsd cupsd;
  if (!cupsd.why().empty()) GTEST_SKIP() << cupsd.why();
  // A long listing, so that it takes seconds over the link: 4,000 entries.
  std::string listing = kJob;
  for (int i = 0; i < 4000; ++i) {
    listing +=
        "\x1B"
        "E\r\nENTRY " +
        std::to_string(i) +
        "\r\n\x1B"
        "F  Its text.\r\n";
  }
  struct Case {
    const char* name;
    int bytesPerSecond;
    bool holdTheAnswer;  // the queue has the whole job and is slow to say so
    const char* reported;
    const char* state;  // of the job at the queue
    bool printed;
  };
  const Case cases[] = {
      {"a key while the job is sent", 40000, false,
       "0 print jobs sent raw to CUPS queue slow, 1 cancelled there (job slow-", "canceled", false},
      {"a key once the queue has printed the whole job", 4000000, true,
       "1 print job sent raw to CUPS queue slow as job slow-", "completed", true},
  };
  cupsd.AddQueue("slow");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(cupsd.Captured("slow"));
    SlowLink link(cupsd.port(), c.bytesPerSecond,
                  c.holdTheAnswer ? static_cast<long long>(listing.size()) : 1LL << 40);
    setenv("CUPS_SERVER", link.address().c_str(), 1);
    PrinterHooks hooks;
    // The key comes when a fifth of the job is through, or once the queue has printed it.
    hooks.keyWaiting = [&] {
      if (!c.holdTheAnswer) return link.forwarded() > static_cast<long long>(listing.size() / 5);
      std::map<int, std::string> states = QueueJobStates(cupsd.server(), "slow");
      return !states.empty() && states.rbegin()->second == "completed";
    };
    std::string error;
    auto printer = OpenPrinterDestination("cups-raw:slow", error, hooks);
    ASSERT_NE(printer, nullptr) << error;
    printer->Write(listing);
    // The wait for the end of the job stops at the key, the job still being sent.
    ASSERT_FALSE(printer->FinishJob()) << "the job ended before the key: " << printer->Report();
    auto pressed = std::chrono::steady_clock::now();
    printer->CancelJob();
    std::printf("%s: the job was left in %lld ms\n", c.name,
                static_cast<long long>((std::chrono::steady_clock::now() - pressed) / 1ms));
    setenv("CUPS_SERVER", cupsd.server().c_str(), 1);
    EXPECT_NE(printer->Report().find(c.reported), std::string::npos) << printer->Report();
    std::this_thread::sleep_for(500ms);  // long enough for a job left at the queue to print
    if (c.printed) {
      EXPECT_EQ(ReadFileBytes(cupsd.Captured("slow")), listing);
    } else {
      EXPECT_FALSE(std::filesystem::exists(cupsd.Captured("slow"))) << "a part was printed";
    }
    std::map<int, std::string> states = QueueJobStates(cupsd.server(), "slow");
    ASSERT_FALSE(states.empty()) << "the queue never had the job";
    EXPECT_EQ(states.rbegin()->second, c.state);
    for (const auto& [id, state] : states) {
      EXPECT_TRUE(state == "canceled" || state == "completed")
          << "job " << id << " is left " << state << " at the queue";
    }
  }
  // Left before it reached the queue (the tool still reading it): nothing there to cancel,
  // and nothing to count.
  std::size_t jobs = QueueJobStates(cupsd.server(), "slow").size();
  std::string error;
  auto printer = OpenPrinterDestination("cups:slow", error);
  ASSERT_NE(printer, nullptr) << error;
  printer->Write(kJob);
  std::this_thread::sleep_for(300ms);  // the tool has started and waits for the rest
  printer->CancelJob();
  EXPECT_EQ(printer->Report(), "");
  EXPECT_EQ(QueueJobStates(cupsd.server(), "slow").size(), jobs);
}

// A paper name libpaper does not know fails a job drawn as a PDF, with the reason, and never
// a raw one, which has no paper.
TEST(CupsDestinationTest, AnUnknownPaperFailsOnlyTheJobsDrawnAsAPdf) {
  PrivateCupsd cupsd;
  if (!cupsd.why().empty()) GTEST_SKIP() << cupsd.why();
  cupsd.AddQueue("office");
  setenv("WORDVIEW_PAPER", "a44", 1);
  JobResult raw = RunJob("cups-raw:office");
  JobResult pdf = RunJob("cups:office");
  unsetenv("WORDVIEW_PAPER");
  EXPECT_EQ(raw.condition, std::nullopt) << raw.report;
  EXPECT_EQ(cupsd.AwaitCaptured("office"), kJob);
  EXPECT_EQ(pdf.condition, PrinterCondition::kDeviceFault);
  EXPECT_NE(pdf.report.find("WORDVIEW_PAPER 'a44' is not a size libpaper knows"), std::string::npos)
      << pdf.report;
}

}  // namespace
}  // namespace wordview
