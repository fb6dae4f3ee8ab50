// Printing collection D of the demo package from wordview in a terminal, as a person does it:
// item 3 of the collection D menu, a key at the dialogue, and the listing in the destination
// of --printer, a raw printer file or a PDF.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include "platform/unix/file_lock.h"
#include "platform/unix/unix_fd.h"
#include "testing/command_output.h"
#include "testing/cups_jobs.h"
#include "testing/full_file_system.h"
#include "testing/private_cupsd.h"
#include "testing/slow_link.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

const char* const kDemoFiles[] = {"RODARIZA.DAT", "INIT.DAT",     "PWORDSDC.DAT",
                                  "DTEXT.DAT",    "PWORDSRf.DAT", "RTEXT.DAT"};

using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

class PrintingEndToEndTest : public ::testing::Test {
 protected:
  PrintingEndToEndTest() {
    for (const char* name : kDemoFiles) {
      std::filesystem::copy_file(std::string(WORDVIEW_SOURCE_DIR) + "/examples/demo/" + name,
                                 directory_.path() + "/" + name);
    }
  }

  std::unique_ptr<Session> Start(const std::string& destination,
                                 const std::vector<std::string>& variables = {}) {
    std::vector<std::string> environment = TerminalEnvironment(true);
    environment.insert(environment.end(), variables.begin(), variables.end());
    // A scheduler of the test's own, when it runs one.
    if (const char* server = std::getenv("CUPS_SERVER")) {
      environment.push_back(std::string("CUPS_SERVER=") + server);
    }
    return std::make_unique<Session>(WORDVIEW_BINARY,
                                     std::vector<std::string>{"--printer", destination},
                                     directory_.path(), environment);
  }

  static bool MenuShown(const Session& s) {
    return s.ScreenText().find("Print the glossary") != std::string::npos;
  }

  // From the collection D menu, item 3 and a key at the dialogue.
  static void StartJob(Session& s) {
    bool menu = s.WaitFor([&] { return MenuShown(s) || s.exited(); }, 10s) && MenuShown(s);
    ASSERT_TRUE(menu) << s.ScreenText();
    s.Send("3");
    ASSERT_TRUE(s.WaitForText("Press any key to start", 10s)) << s.ScreenText();
    EXPECT_EQ(s.RowText(16).substr(9, 51), "Make sure the printer is switched on and has paper.");
    s.Send("\r");
  }

  // Quits by the main menu's item 5 and returns what wordview wrote after its last screen.
  static std::string QuitAndReadTheEnd(Session& s) {
    EXPECT_TRUE(s.WaitFor([&] { return MenuShown(s); }, 30s)) << s.ScreenText();
    s.Send("4");
    EXPECT_TRUE(s.WaitForText("Quit to the shell", 10s)) << s.ScreenText();
    s.Send("5");
    EXPECT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    const std::string& output = s.output();
    auto farewell = output.rfind("Goodbye from the wordview demo package.");
    return farewell == std::string::npos ? output : output.substr(farewell);
  }

  // Stops the job with a special key and waits for the menu; gives how long the program took
  // at least, from the key to the last look without the menu (a test held up by other work
  // looks late, which makes it no longer), or -1 when the menu never came.
  static long long StopTheJob(Session& s) {
    s.Send("\x0E");
    const Clock::time_point pressed = Clock::now();
    std::optional<Clock::time_point> before = LastSeenNotYet(
        s, [&] { return MenuShown(s); }, pressed, 10s);
    return before ? (*before - pressed) / 1ms : -1;
  }

  // Runs wordview, prints from the collection D menu and waits for the menu to come back.
  void PrintTo(const std::string& destination, const std::vector<std::string>& variables = {}) {
    auto s = Start(destination, variables);
    StartJob(*s);
    ASSERT_TRUE(s->WaitFor([&] { return MenuShown(*s); }, 30s)) << s->ScreenText();
  }

  std::string Path(const std::string& name) const { return directory_.path() + "/" + name; }

  TemporaryDirectory directory_;
};

TEST_F(PrintingEndToEndTest, CollectionDToARawPrinterFile) {
  PrintTo("file:PRINTER.PRN");
  if (IsSkipped()) return;
  std::string stream = ReadFile(Path("PRINTER.PRN"));
  EXPECT_TRUE(
      stream.starts_with("\r\n\x0E\x1B"
                         "EWORDVIEW DEMO GLOSSARY\x14              PAGE 1 "
                         "\r\n\x12\x1B"
                         "F\r\n\n\r\n\x1B"
                         "E\r\n@ SIGN\r\n\x1B"
                         "F  "))
      << stream.substr(0, 200);
  int pages = Count(stream, "              PAGE ");
  EXPECT_GT(pages, 1);
  EXPECT_EQ(Count(stream,
                  "\x1B"
                  "E\r\nACCUMULATOR\r\n\x1B"
                  "F"),
            1);
  // A second job is appended to the first.
  PrintTo("file:PRINTER.PRN");
  EXPECT_EQ(ReadFile(Path("PRINTER.PRN")), stream + stream);
}

TEST_F(PrintingEndToEndTest, CollectionDToAPdf) {
  PrintTo("file:PRINTER.PRN");
  if (IsSkipped()) return;
  // The user's paper over the system's.
  PrintTo("pdf:glossary.pdf", {"PAPERSIZE=a4", "WORDVIEW_PAPER=legal"});
  int pages = Count(ReadFile(Path("PRINTER.PRN")), "              PAGE ");
  std::string info = CommandOutput("pdfinfo '" + Path("glossary.pdf") + "'");
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos)
      << info;
  EXPECT_NE(info.find("Page size:       612 x 1008 pts\n"), std::string::npos) << info;
  std::string text = CommandOutput("pdftotext -layout '" + Path("glossary.pdf") + "' -");
  EXPECT_EQ(Count(text, "PAGE "), pages);
  EXPECT_NE(text.find("@ SIGN"), std::string::npos);
  EXPECT_NE(text.find("ACCUMULATOR"), std::string::npos);

  // The stream captured in the file becomes the same PDF later, by wordview-print.
  std::string tool = std::filesystem::path(WORDVIEW_BINARY).parent_path() / "wordview-print";
  std::string later = Path("later.pdf");
  ASSERT_EQ(std::system(
                ("'" + tool + "' --pdf '" + later + "' --paper legal '" + Path("PRINTER.PRN") + "'")
                    .c_str()),
            0);
  EXPECT_EQ(CommandOutput("pdftotext -layout '" + later + "' -"), text);
}

// Another session's job holds the printer file: this job waits for it, and a wait past the
// printer's time-out is the printer's time-out, with its message and the tries again; once
// the other job has ended, the job is printed whole after it.
TEST_F(PrintingEndToEndTest, AJobWaitsForAnotherSessionsJobAndTimesOutIntoTheRecovery) {
  const std::string other = "another session's job\r\n";
  { std::ofstream(Path("PRINTER.PRN"), std::ios::binary) << other; }
  // Not inherited by wordview: the lock is the other session's alone.
  auto holder = std::make_unique<UnixFd>(::open(Path("PRINTER.PRN").c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_EQ(LockWholeFile(holder->get(), FileLockKind::kExclusive, 1000), 0);
  auto s = Start("file:PRINTER.PRN");
  StartJob(*s);
  // Ten seconds without the file: the printer's time-out message.
  ASSERT_TRUE(s->WaitForText("The printer does not answer; trying again.", 30s)) << s->ScreenText();
  EXPECT_EQ(ReadFile(Path("PRINTER.PRN")), other) << "written while the other job held it";
  holder.reset();  // the other job ends; the job is tried again, and goes on to its end
  std::string end = QuitAndReadTheEnd(*s);
  std::string stream = ReadFile(Path("PRINTER.PRN"));
  ASSERT_TRUE(stream.starts_with(other)) << stream.substr(0, 100);
  EXPECT_EQ(Count(stream, "PAGE 1 "), 1) << "the job is not there once, whole";
  EXPECT_NE(end.find("wordview: 1 print job appended to " + Path("PRINTER.PRN") +
                     ", 1 failed: " + "PRINTER.PRN: another job holds the file"),
            std::string::npos)
      << end;
}

// When the program ends, one line on standard error says where the run's jobs went.
TEST_F(PrintingEndToEndTest, TheLineAfterTheEndSaysWhereTheJobsWent) {
  struct Case {
    std::string destination;
    std::string line;
  };
  const Case cases[] = {
      {"file:PRINTER.PRN", "wordview: 1 print job appended to " + Path("PRINTER.PRN")},
      {"pdf:glossary.pdf", "wordview: 1 print job written as a PDF to " + Path("glossary.pdf")},
      {"command:tee copy.prn", "wordview: 1 print job piped to tee copy.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    auto s = Start(c.destination);
    StartJob(*s);
    std::string end = QuitAndReadTheEnd(*s);
    EXPECT_NE(end.find("\r\n" + c.line + "\r\n"), std::string::npos) << end;
    EXPECT_EQ(s->ExitCode(), 0);
  }
}

// A printer file that is a link to nothing is a printer that cannot be reached: no file is
// made wherever the link points.
TEST_F(PrintingEndToEndTest, APrinterFileThatLinksToNothingIsUnavailableAndMakesNoFile) {
  TemporaryDirectory elsewhere;
  const std::string target = elsewhere.path() + "/made-through-the-link";
  ASSERT_EQ(::symlink(target.c_str(), Path("PRINTER.PRN").c_str()), 0);
  auto s = Start("file:PRINTER.PRN");
  StartJob(*s);
  std::string end = QuitAndReadTheEnd(*s);
  EXPECT_NE(end.find("0 print jobs appended to " + Path("PRINTER.PRN")), std::string::npos) << end;
  EXPECT_NE(end.find("failed: PRINTER.PRN: cannot open: No such file or directory"),
            std::string::npos)
      << end;
  EXPECT_FALSE(std::filesystem::exists(target));
}

// A spooler that takes the whole job and then refuses it: the job is tried again from the
// dialogue, and what the spooler said is shown with the line after the end.
TEST_F(PrintingEndToEndTest, ASpoolerThatRefusesTheJobIsTriedAgainAndReported) {
  const std::string command = "sh -c 'cat >/dev/null; echo lp: no such queue >&2; exit 1'";
  auto s = Start("command:" + command);
  StartJob(*s);
  // The failed end of the job, the retried test line, and the dialogue again.
  ASSERT_TRUE(s->WaitFor([&] { return Count(s->output(), "Press any key to start") == 2; }, 30s))
      << s->ScreenText();
  // Ctrl+N at the dialogue leaves the job: the spooler started by the retried test line is
  // ended without a job, so only the one refused job is told.
  s->Send("\x0E");
  std::string end = QuitAndReadTheEnd(*s);
  EXPECT_NE(end.find("\r\nwordview: 0 print jobs piped to " + command +
                     ", 1 failed: sh exited with status 1\r\n"),
            std::string::npos)
      << end;
  EXPECT_NE(end.find("\r\nlp: no such queue\r\n"), std::string::npos) << end;
}

// The state letter of a process in /proc, or 0 when it is gone.
char ProcessState(pid_t pid) {
  std::string stat = ReadProcessFile("/proc/" + std::to_string(pid) + "/stat");
  auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// The processes a process started, from /proc.
std::vector<pid_t> Children(pid_t pid) {
  std::istringstream in(ReadProcessFile("/proc/" + std::to_string(pid) + "/task/" +
                                        std::to_string(pid) + "/children"));
  std::vector<pid_t> children;
  for (pid_t child; in >> child;) children.push_back(child);
  return children;
}

// Killed while a spooler takes the job, the program takes the spooler with it: the part of
// the job it got is never handed on. A signal the program handles ends what the spooler
// started too; SIGKILL, which no handler sees, still ends the spooler itself. Meanwhile the
// stalled job shows its banner.
TEST_F(PrintingEndToEndTest, ASignalDuringACommandJobLeavesNoSpooler) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signalNumber));
    auto s = Start("command:sh -c 'sleep 30; cat > got.prn'");
    StartJob(*s);
    ASSERT_TRUE(s->WaitForText("Printing the glossary of computing and typography.", 10s))
        << s->ScreenText();
    // The shell may not have started its pause yet when the banner shows: wait for both.
    std::vector<pid_t> spooler;
    s->WaitFor(
        [&] {
          spooler = Children(s->pid());
          if (spooler.size() != 1) return false;
          for (pid_t started : Children(spooler[0])) spooler.push_back(started);
          return spooler.size() == 2;
        },
        5s);
    ASSERT_GE(spooler.size(), 1u) << "no spooler runs";
    ASSERT_EQ(spooler.size(), 2u) << "the spooler's pause does not run";
    s->Signal(signalNumber);
    ASSERT_TRUE(s->WaitForExit(10s));
    EXPECT_EQ(s->ExitSignal(), signalNumber);
    std::size_t mustEnd = signalNumber == SIGKILL ? 1 : spooler.size();
    for (std::size_t i = 0; i < spooler.size(); ++i) {
      auto deadline = std::chrono::steady_clock::now() + (i < mustEnd ? 5s : 0s);
      while (ProcessState(spooler[i]) != 0 && ProcessState(spooler[i]) != 'Z' &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
      }
      char state = ProcessState(spooler[i]);
      if (i < mustEnd) {
        EXPECT_TRUE(state == 0 || state == 'Z') << "process " << spooler[i] << " runs on";
      } else if (state != 0 && state != 'Z') {
        kill(spooler[i], SIGKILL);  // the test's own leftover
      }
    }
    EXPECT_FALSE(std::filesystem::exists(Path("got.prn"))) << "a part of the job was handed on";
  }
}

// A failing printer is seen: each of its messages stays on the screen at least 1.5 s before
// the retry, whatever the destination and however fast it fails again, and the failures are
// those of the job that met them.
TEST_F(PrintingEndToEndTest, EachPrinterMessageStaysOnTheScreenBeforeTheRetry) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  PrivateCupsd cupsd;
  if (cupsd.why().empty()) {
    cupsd.AddQueue("stopped");
    cupsd.Run("cupsdisable stopped");
    cupsd.AddQueue("denied");
    cupsd.Run("lpadmin -p denied -u deny:$(id -un)");
  } else {
    std::printf("The CUPS cases are left out: %s\n", cupsd.why().c_str());
  }
  TemporaryDirectory disk;
  FullFileSystem full(disk.path() + "/full");
  if (!full.mounted()) std::printf("The full disk cases are left out: %s\n", full.why().c_str());
  struct Case {
    const char* name;
    std::string destination;
    std::string message;
    bool dialogueAgain;  // the retried test line goes through, the dialogue comes back
    bool cups = false;
    bool fullDisk = false;
  };
  const Case cases[] = {
      {"a missing CUPS queue", "cups:nosuch", "No printer is connected; trying again.", false,
       true},
      {"a stopped CUPS queue", "cups:stopped", "The printer does not answer; trying again.", false,
       true},
      {"a CUPS queue that refuses the job", "cups:denied",
       "The printer does not answer; trying again.", true, true},
      {"a missing command", "command:/no/such/wordview-spooler",
       "No printer is connected; trying again.", false},
      {"a command that exits before reading", "command:sh -c 'exit 1'",
       "The printer does not answer; trying again.", false},
      {"a spooler that refuses the job after reading it", "command:sh -c 'cat >/dev/null; exit 1'",
       "The printer does not answer; trying again.", true},
      {"a FIFO without a reader", "file:fifo", "No printer is connected; trying again.", false},
      // Both take the test line, which puts nothing on paper yet, and fail on the listing
      // (the PDF when it is written at the end).
      {"a full disk under a PDF", "pdf:" + disk.path() + "/full/listing.pdf",
       "The printer is out of paper; trying again.", true, false, true},
      {"a full disk under a text copy", "text:" + disk.path() + "/full/listing.txt",
       "The printer is out of paper; trying again.", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.cups && !cupsd.why().empty()) || (c.fullDisk && !full.mounted())) continue;
    auto s = Start(c.destination);
    const Clock::time_point beforeTheJob = Clock::now();
    StartJob(*s);
    auto shown = [&] { return s->ScreenText().find(c.message) != std::string::npos; };
    // The times run from the last look before the message, and end at the first look after
    // it went: they are never shorter than the program held it, so a test held up by other
    // work cannot see it go early. 100 ms of each bound is left to the terminal, which may
    // pass the message on later than its end.
    std::optional<Clock::time_point> before = LastSeenNotYet(*s, shown, beforeTheJob, 30s);
    ASSERT_TRUE(before.has_value()) << s->ScreenText();
    ASSERT_TRUE(s->WaitFor([&] { return !shown(); }, 30s)) << s->ScreenText();
    auto held = (Clock::now() - *before) / 1ms;
    EXPECT_GE(held, 1400) << "the message went within " << held << " ms";
    if (c.dialogueAgain) {
      ASSERT_TRUE(s->WaitForText("Press any key to start", 10s)) << s->ScreenText();
      s->Send("\x0E");
    } else {
      // Two messages, each held for its time (the second in the same cells as the first),
      // then the third failure ends the job: the menu comes back.
      EXPECT_TRUE(s->WaitFor([&] { return MenuShown(*s); }, 10s)) << s->ScreenText();
      EXPECT_GE((Clock::now() - *before) / 1ms, 2900);
      EXPECT_EQ(Count(s->output(), "Press any key to start"), 1) << "the dialogue came back";
    }
    std::string end = QuitAndReadTheEnd(*s);
    EXPECT_NE(end.find("0 print jobs"), std::string::npos) << end;
  }
}

// A special key stops a job on a slow spooler as soon as on a fast printer, and the job is
// cancelled there: the spooler is ended before it has the whole job.
TEST_F(PrintingEndToEndTest, ASpecialKeyStopsAJobOnASlowSpooler) {
  const std::string command =
      "sh -c 'while head -c 1 >/dev/null; do sleep 1; done; echo >" + Path("whole") + "'";
  auto s = Start("command:" + command);
  StartJob(*s);
  ASSERT_TRUE(s->WaitForText("Printing the glossary of computing and typography.", 10s))
      << s->ScreenText();
  std::this_thread::sleep_for(500ms);  // the job waits on the spooler by now
  long long took = StopTheJob(*s);
  ASSERT_GE(took, 0) << s->ScreenText();
  EXPECT_LT(took, 200) << "the special key took " << took << " ms";
  // Left alone, the spooler would take a second for each byte of the listing.
  EXPECT_TRUE(s->WaitFor([&] { return Children(s->pid()).empty(); }, 5s)) << "the spooler runs on";
  EXPECT_FALSE(std::filesystem::exists(Path("whole"))) << "the spooler had the whole job";
  std::string end = QuitAndReadTheEnd(*s);
  EXPECT_EQ(end.find("1 print job"), std::string::npos) << end;
}

// A special key while the listing's PDF is sent to a CUPS queue over a slow link stops the job
// as soon as on a fast printer, and the job is cancelled at the queue: never left there half
// received (to print later), and the line after the end names it cancelled.
TEST_F(PrintingEndToEndTest, ASpecialKeyWhileAJobIsSentToCupsCancelsItAtTheQueue) {
  PrivateCupsd cupsd;
  if (!cupsd.why().empty()) GTEST_SKIP() << cupsd.why();
  cupsd.AddQueue("slow");
  SlowLink link(cupsd.port(), 20000);
  setenv("CUPS_SERVER", link.address().c_str(), 1);
  auto s = Start("cups:slow");
  setenv("CUPS_SERVER", cupsd.server().c_str(), 1);
  StartJob(*s);
  // The queue is asked about and the job created in a few hundred bytes: past them, the PDF
  // is on its way.
  ASSERT_TRUE(s->WaitFor([&] { return link.forwarded() > 8000; }, 30s)) << s->ScreenText();
  ASSERT_FALSE(MenuShown(*s)) << "the job ended before the key";
  long long took = StopTheJob(*s);
  ASSERT_GE(took, 0) << s->ScreenText();
  std::printf("The special key took %lld ms to the menu.\n", took);
  EXPECT_LT(took, 200) << "the special key took " << took << " ms";
  EXPECT_TRUE(Children(s->pid()).empty()) << "wordview-print runs on";
  std::this_thread::sleep_for(500ms);  // long enough for a job left at the queue to print
  EXPECT_FALSE(std::filesystem::exists(cupsd.Captured("slow"))) << "a part was printed";
  std::map<int, std::string> states = QueueJobStates(cupsd.server(), "slow");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states.begin()->second, "canceled");
  std::string end = QuitAndReadTheEnd(*s);
  EXPECT_NE(end.find("0 print jobs sent to CUPS queue slow, 1 cancelled there (job slow-" +
                     std::to_string(states.begin()->first) + ")"),
            std::string::npos)
      << end;
}

}  // namespace
}  // namespace wordview::e2e
