// wordview with odd things where its files belong, in a real terminal: a FIFO, a device or a
// huge file in place of a data file or the hand-off block ends in the fatal report at once,
// never in a hang or in exhausted memory; a sibling that is there but cannot start is the
// report 53 like a missing one. After each report, one line in words says what happened.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr char kCtrlR[] = "\x12";
// How long the report may take to come: a blocked open or a read without end never brings
// it, and a machine busy with other work still shows it well within this.
constexpr auto kReportWait = 10s;

// Whether row 1 shows the report of `code` at `step`: each number with a blank on both
// sides, between the package's own prefix and suffix (none before INIT.DAT is read).
bool ShowsReport(const Session& s, int code, int step) {
  std::string numbers = " " + std::to_string(code) + " LINE  " + std::to_string(step) + " ";
  return s.RowText(1).find(numbers) != std::string::npos;
}

// What the rows below the report hold: the line on standard error, as the terminal wrapped it.
std::string BelowTheReport(const Session& s) {
  std::string text;
  for (int row = 2; row <= 25; ++row) text += s.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The largest memory any finished child of this test used, in kilobytes.
long ChildrenPeakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

class OddFilesTest : public ::testing::Test {
 protected:
  // Sends `keys` once the menu titled by message `title` shows and wordview reads a key.
  bool SendAtMenu(Session& s, int title, const std::string& keys) const {
    const std::string& text = messages_[title];
    return SendWhenReady(
        s, [&] { return s.ScreenText().find(text) != std::string::npos; }, keys);
  }

  DemoMessages messages_ = LoadDemoMessages();
};

TEST_F(OddFilesTest, AnythingButAPlainFileWhereAFileBelongsEndsInTheReportAtOnce) {
  struct Case {
    const char* name;
    std::string file;
    enum { kFifo, kZeroDevice, kHugeFile } kind;
    int menu;  // the title message of the menu that opens the file with its item 1
    int code;
    int step;
    std::string said;  // what the line on standard error says of it
  };
  const std::vector<Case> cases = {
      {"messages as a FIFO", "RODARIZA.DAT", Case::kFifo, 0, 75, 110, "is a FIFO, not a file"},
      {"settings as a FIFO", "INIT.DAT", Case::kFifo, 0, 75, 140, "is a FIFO, not a file"},
      {"hand-off block as a FIFO", "HANDOFF.BIN", Case::kFifo, 0, 75, 170,
       "the hand-off block: HANDOFF.BIN is a FIFO, not a file"},
      {"D word file as a FIFO", "PWORDSDC.DAT", Case::kFifo, 22, 75, 410, "is a FIFO, not a file"},
      {"D text file as a FIFO", "DTEXT.DAT", Case::kFifo, 22, 75, 430, "is a FIFO, not a file"},
      {"R word file as a FIFO", "PWORDSRf.DAT", Case::kFifo, 43, 75, 410, "is a FIFO, not a file"},
      {"R text file as a FIFO", "RTEXT.DAT", Case::kFifo, 43, 75, 430, "is a FIFO, not a file"},
      {"messages as /dev/zero", "RODARIZA.DAT", Case::kZeroDevice, 0, 75, 110,
       "is a device, not a file"},
      {"messages as a huge file", "RODARIZA.DAT", Case::kHugeFile, 0, 7, 110,
       "is larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoCopy demo;
    demo.WriteHandOff(HandOffBlock(c.menu == 43 ? 3 : 0, 0, 1));  // request 3: collection R
    std::string path = demo.File(c.file);
    std::filesystem::remove(path);
    switch (c.kind) {
      case Case::kFifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
      case Case::kZeroDevice:
        ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        break;
      case Case::kHugeFile:
        std::ofstream(path).close();
        std::filesystem::resize_file(path, std::uintmax_t{1} << 34);  // sparse: takes no room
        break;
    }
    Session s(WORDVIEW_BINARY, {}, demo.path(), TerminalEnvironment(true));
    if (c.menu != 0) {
      ASSERT_TRUE(SendAtMenu(s, c.menu, "1")) << s.ScreenText();
    }
    EXPECT_TRUE(s.WaitFor([&] { return ShowsReport(s, c.code, c.step); }, kReportWait))
        << s.ScreenText();
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 1);
    std::string below = BelowTheReport(s);
    EXPECT_EQ(below.rfind("wordview: error " + std::to_string(c.code) + ": ", 0), 0u) << below;
    EXPECT_NE(below.find(c.said), std::string::npos) << below;
    // Nothing was read whole: the run stayed far below the size of the huge file.
    EXPECT_LT(ChildrenPeakKilobytes(), 64 * 1024);
  }
}

TEST_F(OddFilesTest, ALinkToNothingWhereAFileWouldBeCreatedIsTheReportAndMakesNoFile) {
  struct Case {
    const char* file;
    int menu;  // the title message of the menu that opens the file with its item 1; 0: start
  };
  const Case cases[] = {{"DTEXT.DAT", 22}, {"RTEXT.DAT", 43}, {"HANDOFF.BIN", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DemoCopy demo;
    demo.WriteHandOff(HandOffBlock(c.menu == 43 ? 3 : 0, 0, 1));
    TemporaryDirectory elsewhere;
    const std::string target = elsewhere.path() + "/made-through-the-link";
    std::filesystem::remove(demo.File(c.file));
    ASSERT_EQ(::symlink(target.c_str(), demo.File(c.file).c_str()), 0);
    Session s(WORDVIEW_BINARY, {}, demo.path(), TerminalEnvironment(true));
    if (c.menu != 0) {
      ASSERT_TRUE(SendAtMenu(s, c.menu, "1")) << s.ScreenText();
    }
    EXPECT_TRUE(
        s.WaitFor([&] { return s.RowText(1).find(" 71 LINE ") != std::string::npos; }, kReportWait))
        << s.ScreenText();
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 1);
    EXPECT_FALSE(std::filesystem::exists(target));
    std::string below = BelowTheReport(s);
    EXPECT_NE(below.find(std::string(c.file) + ": No such file or directory"), std::string::npos)
        << below;
  }
}

TEST_F(OddFilesTest, AFileThatMayNotBeReadIsTheReport70WithTheReason) {
  DemoCopy demo;
  demo.WriteHandOff(HandOffBlock(0, 0, 1));
  // The run has an ordinary user's rights, for whom the folder is open and the text file is
  // not (root may read any file).
  ::chmod(demo.path().c_str(), 0755);
  ::chmod(demo.File("HANDOFF.BIN").c_str(), 0666);
  ::chmod(demo.File("DTEXT.DAT").c_str(), 0);
  std::string binary = WORDVIEW_BINARY;
  std::vector<std::string> args;
  if (::geteuid() == 0) {
    binary = "/usr/bin/setpriv";
    args = {"--reuid=65534", "--regid=65534", "--clear-groups", WORDVIEW_BINARY};
  }
  // A home of that user's own.
  TemporaryDirectory home;
  ::chmod(home.path().c_str(), 0777);
  std::vector<std::string> environment = TerminalEnvironment(true);
  std::erase_if(environment,
                [](const std::string& variable) { return variable.starts_with("HOME="); });
  environment.push_back("HOME=" + home.path());
  Session s(binary, args, demo.path(), environment);
  ASSERT_TRUE(SendAtMenu(s, 22, "1")) << s.ScreenText();
  EXPECT_TRUE(
      s.WaitFor([&] { return s.RowText(1).find(" 70 LINE ") != std::string::npos; }, kReportWait))
      << s.ScreenText();
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 1);
  std::string below = BelowTheReport(s);
  EXPECT_EQ(below.rfind("wordview: error 70: ", 0), 0u) << below;
  EXPECT_NE(below.find("DTEXT.DAT: Permission denied"), std::string::npos) << below;
}

TEST_F(OddFilesTest, ASiblingThatCannotStartIsTheReport53AfterTheHandOff) {
  struct Case {
    const char* name;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"not a program", "this is a text, not a program\n"},
      {"missing interpreter", "#!/no/such/interpreter\necho started\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoCopy demo;
    demo.WriteHandOff(HandOffBlock(0, 0, 1));
    { std::ofstream(demo.File("RORAZUZU"), std::ios::trunc) << c.content; }
    ::chmod(demo.File("RORAZUZU").c_str(), 0755);
    Session s(WORDVIEW_BINARY, {}, demo.path(), TerminalEnvironment(true));
    ASSERT_TRUE(SendAtMenu(s, 22, kCtrlR)) << s.ScreenText();
    EXPECT_TRUE(s.WaitFor([&] { return ShowsReport(s, 53, 160); }, kReportWait)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 1);
    // The result code and the collection D background were written before the report.
    std::array<std::uint8_t, 16> block = demo.ReadHandOff();
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[6], 1);
    std::string below = BelowTheReport(s);
    EXPECT_EQ(below.rfind("wordview: error 53: the sibling program RORAZUZU cannot be started", 0),
              0u)
        << below;
    EXPECT_EQ(below.find("started\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace wordview::e2e
