#include "platform/printer/command_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/printer/command_words.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

TEST(CommandWordsTest, SplitsWithoutAShell) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"lp -o raw", {"lp", "-o", "raw"}},
      {"  lp\t-d  office ", {"lp", "-d", "office"}},
      {"lp -d 'Office Printer'", {"lp", "-d", "Office Printer"}},
      {"tee \"my file\"", {"tee", "my file"}},
      {"tee a\\ b", {"tee", "a b"}},
      {"tee \"say \\\"x\\\"\"", {"tee", "say \"x\""}},
      {"echo $HOME;rm `x` | y > z", {"echo", "$HOME;rm", "`x`", "|", "y", ">", "z"}},
      {"tee ''", {"tee", ""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    auto words = SplitCommandWords(c.command);
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, c.words);
  }
  EXPECT_FALSE(SplitCommandWords("lp 'open").has_value());
  EXPECT_FALSE(SplitCommandWords("lp \"open").has_value());
  EXPECT_FALSE(SplitCommandWords("lp \\").has_value());
}

TEST(CommandPrinterTest, EachJobGoesToACommandOfItsOwn) {
  TempDir dir;
  std::string out = dir.File("out");
  CommandPrinter printer({"tee", "-a", out}, {});
  printer.Write("\r\n");
  printer.Write(std::string(100000, 'x'));  // more than a pipe holds
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(out), "\r\n" + std::string(100000, 'x'));
  printer.Write("two");
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(out), "\r\n" + std::string(100000, 'x') + "two");
}

// A spooler hands a job on only when its input ends; a cancelled job never gets there, and the
// next job starts a command of its own.
TEST(CommandPrinterTest, ACancelledJobIsNeverHandedOn) {
  TempDir dir;
  std::string out = dir.File("out");
  CommandPrinter printer({"sh", "-c", "job=$(cat); printf %s \"$job\" >>\"$0\"", out}, {});
  printer.Write("\r\n");
  printer.CancelJob();
  EXPECT_FALSE(dir.Exists("out"));
  printer.Write("two");
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(out), "two");
  EXPECT_EQ(printer.Report().rfind("wordview: 1 print job ", 0), 0u) << printer.Report();
}

TEST(CommandPrinterTest, ArgumentsAreNeverGivenToAShell) {
  TempDir dir;
  std::string out = dir.File("out;echo $(id)>x");
  CommandPrinter printer({"tee", out}, {});
  printer.Write("x");
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(out), "x");
}

TEST(CommandPrinterTest, ACommandThatCannotBeStartedIsUnavailable) {
  CommandPrinter printer({"/no/such/program-for-wordview"}, {});
  try {
    printer.Write("\r\n");
    FAIL() << "the write claimed success";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.condition(), PrinterCondition::kUnavailable) << failure.what();
  }
}

CommandSettings ShortTimeOut() {
  CommandSettings settings;
  settings.timeOutMs = 200;
  return settings;
}

// Writes until the command's end shows; a pipe may take the first bytes before it ends.
PrinterCondition FirstFailure(CommandPrinter& printer) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    try {
      printer.Write("line of the job\r\n");
    } catch (const PrinterFailure& failure) {
      return failure.condition();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "every write claimed success";
  return PrinterCondition::kTimeOut;
}

TEST(CommandPrinterTest, ACommandThatEndsOrStopsReadingIsAFault) {
  for (const char* program : {"false", "true"}) {
    SCOPED_TRACE(program);
    CommandPrinter printer({program}, {});
    EXPECT_EQ(FirstFailure(printer), PrinterCondition::kDeviceFault);
    // The next write starts the command again, as a retry of the job does.
    EXPECT_EQ(FirstFailure(printer), PrinterCondition::kDeviceFault);
    printer.EndJob();
  }
}

// A job small enough to wait whole in the pipe: a command that ends without reading it has not
// printed it, even when it exits with 0.
TEST(CommandPrinterTest, ACommandThatEndsWithoutTakingTheJobIsAFault) {
  CommandPrinter printer({"sh", "-c", "sleep 0.2"}, {});
  printer.Write("\r\nthe whole listing\r\n");
  try {
    printer.EndJob();
    FAIL() << "the job counted as printed";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.condition(), PrinterCondition::kDeviceFault);
  }
  EXPECT_NE(printer.Report().find("0 print jobs"), std::string::npos) << printer.Report();
  EXPECT_NE(printer.Report().find("sh ended before it took the whole job and exited with status 0"),
            std::string::npos)
      << printer.Report();
}

TEST(CommandPrinterTest, ACommandThatTakesNoInputTimesOut) {
  CommandPrinter printer({"sleep", "30"}, ShortTimeOut());
  auto start = std::chrono::steady_clock::now();
  try {
    printer.Write(std::string(1 << 20, 'x'));  // far more than a pipe holds
    FAIL() << "the write claimed success";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.condition(), PrinterCondition::kTimeOut);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(CommandPrinterTest, ACommandThatDoesNotEndIsStoppedAtTheEndOfTheJobAndTimesOut) {
  CommandPrinter printer({"sleep", "30"}, ShortTimeOut());
  printer.Write("\r\n");
  auto start = std::chrono::steady_clock::now();
  try {
    printer.EndJob();
    FAIL() << "the end of the job claimed success";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.condition(), PrinterCondition::kTimeOut);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A command that writes much on its standard error is never held up by it; the report keeps
// the last few kilobytes, its last line included.
TEST(CommandPrinterTest, KeepsTheLastOfTheCommandsStandardError) {
  CommandSettings settings;
  settings.place = "piped to a chatty command";
  CommandPrinter printer(
      {"sh", "-c", "head -c 200000 /dev/zero | tr '\\0' e >&2; cat >/dev/null; echo last >&2"},
      settings);
  printer.Write(std::string(200000, 'x'));
  printer.EndJob();
  std::string report = printer.Report();
  EXPECT_EQ(report.rfind("wordview: 1 print job piped to a chatty command\n", 0), 0u)
      << report.substr(0, 200);
  EXPECT_TRUE(report.ends_with("eeeelast")) << report.substr(report.size() - 20);
  EXPECT_LT(report.size(), 4096u + 200u);
}

// The screen is made current before the printer is waited for, and the command's process
// group is passed on while it runs.
TEST(CommandPrinterTest, TellsTheMachineBeforeWaitingAndWhileACommandRuns) {
  int waits = 0;
  std::vector<pid_t> groups;
  CommandSettings settings;
  settings.hooks.beforeWaiting = [&waits] { ++waits; };
  settings.hooks.commandGroup = [&groups](pid_t group) { groups.push_back(group); };
  CommandPrinter printer({"sh", "-c", "sleep 0.2; cat >/dev/null"}, settings);
  printer.Write(std::string(1 << 20, 'x'));  // stalls until the command reads
  EXPECT_GT(waits, 0);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_GT(groups[0], 0);
  EXPECT_EQ(getpgid(groups[0]), groups[0]) << "the command leads a group of its own";
  printer.EndJob();
  EXPECT_EQ(groups, (std::vector<pid_t>{groups[0], 0}));
}

}  // namespace
}  // namespace wordview
