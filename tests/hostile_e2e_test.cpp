// Names, values and package texts from outside that carry terminal controls: whatever a
// package, a file name, an option or a variable holds, the programs quote it escaped, so that
// nothing they write on standard output or standard error retitles a window, clears a screen
// or hands the shell a control code.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

// A window title and a screen clear, as a hostile text would carry them.
const std::string kHostile = "\x1b]2;X\x07\x1b[2J";
// The same as every message must show it.
const std::string kHostileShown = "\\x1b]2;X\\x07\\x1b[2J";

// The control codes in a text, other than its line ends, each as its number; empty when
// there are none.
std::string RawControls(const std::string& output) {
  std::string found;
  for (char c : output) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) found += std::to_string(byte) + " ";
  }
  return found;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A copy of the demo package whose collection D word file quotes the hostile text as its
// words and whose second entry ends early.
std::string HostileWordFile() {
  return "\"" + kHostile + "\",1,1,0,0,0,0,0,0,0\r\n\"" + kHostile + "\",1";
}

struct ToolCase {
  const char* name;
  std::string binary;
  std::vector<std::string> args;  // "{dir}" stands for the hostile package's directory
  std::vector<std::string> environment;
  std::string shown;  // what the output must show of the hostile text
};

TEST(HostileTextTest, NoToolQuotesAControlRaw) {
  DemoCopy demo;
  WriteFile(demo.File("PWORDSDC.DAT"), HostileWordFile());
  // A package folder whose very name carries the controls, holding only the word file.
  const std::string named = demo.path() + "/pkg" + kHostile;
  ASSERT_TRUE(std::filesystem::create_directory(named));
  WriteFile(named + "/PWORDSDC.DAT", HostileWordFile());
  // A script whose key is named with the controls.
  WriteFile(named + "/keys.txt", "key " + kHostile + "\n");
  const std::string data = WORDVIEW_DATA_BINARY;
  const std::string handoff = WORDVIEW_HANDOFF_BINARY;
  const std::string print = WORDVIEW_PRINT_BINARY;
  const std::string script = WORDVIEW_SCRIPT_BINARY;
  const std::vector<std::string> plain = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  const std::vector<ToolCase> cases = {
      {"dump of a word that ends early", data, {"dump", "D", demo.path()}, plain, "\xe2\x86\x90]2"},
      {"check of the same word", data, {"check", demo.path()}, plain, "\xe2\x86\x90]2"},
      {"dump in a folder named with controls",
       data,
       {"dump", "messages", named},
       plain,
       kHostileShown},
      {"check of a missing folder named with controls",
       data,
       {"check", named + "/none"},
       plain,
       kHostileShown},
      {"build of a source named with controls",
       data,
       {"build", named + "/src.txt", named},
       plain,
       kHostileShown},
      {"an unknown command", data, {kHostile}, plain, kHostileShown},
      {"an unknown code page", data, {"--code-page", kHostile, "check"}, plain, kHostileShown},
      {"an unknown dump", data, {"dump", kHostile}, plain, kHostileShown},
      {"a hand-off block named with controls",
       handoff,
       {named + "/x/HANDOFF.BIN", "--request", "3"},
       plain,
       kHostileShown},
      {"a hand-off option that is none",
       handoff,
       {named + "/HANDOFF.BIN", "--" + kHostile},
       plain,
       kHostileShown},
      {"a stream named with controls",
       print,
       {"--pdf", named + "/out.pdf", named + "/none.prn"},
       plain,
       kHostileShown},
      {"a print option that is none", print, {"--" + kHostile}, plain, kHostileShown},
      {"a script named with controls",
       script,
       {"--dir", demo.path(), named + "/none.txt"},
       plain,
       kHostileShown},
      {"a script's key named with controls",
       script,
       {"--dir", demo.path(), named + "/keys.txt"},
       plain,
       kHostileShown},
      {"a script's package folder named with controls",
       script,
       {"--dir", named + "/none", named + "/keys.txt"},
       plain,
       kHostileShown},
      {"a code page in the environment that is none",
       data,
       {"check", demo.path()},
       {"LANG=C.UTF-8", "WORDVIEW_CODE_PAGE=" + kHostile},
       kHostileShown},
      {"a paper in the environment that is none",
       print,
       {"--pdf", named + "/out.pdf", demo.File("RODARIZA.DAT")},
       {"LANG=C.UTF-8", "WORDVIEW_PAPER=" + kHostile},
       kHostileShown},
  };
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlainRun run = RunWithoutTerminal(c.binary, c.args, c.environment);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_EQ(RawControls(run.output), "");
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
  }
}

TEST(HostileTextTest, WordviewQuotesNoControlOfAnOptionOrAVariableRaw) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string variable;  // "NAME=value", or empty
  };
  const std::vector<Case> cases = {
      {"an unknown option", {"--" + kHostile}, ""},
      {"an unknown code page", {"--code-page", kHostile}, ""},
      {"an unknown code page in the environment", {}, "WORDVIEW_CODE_PAGE=" + kHostile},
      {"a printer that is none", {"--printer", kHostile}, ""},
      {"a printer in the environment that is none", {}, "WORDVIEW_PRINTER=" + kHostile},
      {"colours that are none", {"--colours", kHostile}, ""},
      {"colours in the environment that are none", {}, "WORDVIEW_COLOURS=" + kHostile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> environment = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TERM=xterm"};
    if (!c.variable.empty()) environment.push_back(c.variable);
    PlainRun run = RunWithoutTerminal(WORDVIEW_BINARY, c.args, environment);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(RawControls(run.output), "");
    EXPECT_NE(run.output.find(kHostileShown), std::string::npos) << run.output;
  }
}

// A run of a tool with its address space held to `limit` bytes (none in a sanitizer build,
// whose shadow memory needs more) and `input` as its standard input, standard output and
// error together.
struct LimitedRun {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string output;
};
LimitedRun RunWithLimitedMemory(const std::string& binary, const std::vector<std::string>& args,
                                rlim_t limit, const std::string& input = "/dev/null") {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open(input.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, 0) < 0) ::_exit(126);
    // A run that would go on for ever ends by a signal instead of holding up the test.
    rlimit seconds{60, 60};
    ::setrlimit(RLIMIT_CPU, &seconds);
#ifndef __SANITIZE_ADDRESS__
    rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
#else
    (void)limit;
#endif
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  LimitedRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

// Files of any size where a package's files belong, and inputs that never end: the tools
// hold them to the program's own bounds and say so, and nothing makes one of them abort.
TEST(HostilePackageTest, NoFileMakesAToolAbort) {
  TemporaryDirectory dir;
  const std::string huge = dir.path() + "/PWORDSDC.DAT";
  { std::ofstream(huge).close(); }
  std::filesystem::resize_file(huge, std::uintmax_t{16} << 30);  // sparse: takes no room
  const std::string data = WORDVIEW_DATA_BINARY;
  const std::string print = WORDVIEW_PRINT_BINARY;
  const std::string script = WORDVIEW_SCRIPT_BINARY;
  struct Case {
    const char* name;
    std::string binary;
    std::vector<std::string> args;
    std::string input;  // standard input
    int exitCode;
    std::string said;
  };
  const Case cases[] = {
      {"check of a 16 GiB word file", data, {"check", dir.path()}, "/dev/null", 1, "16 MiB"},
      {"dump of a 16 GiB word file", data, {"dump", "D", dir.path()}, "/dev/null", 1, "16 MiB"},
      {"build from /dev/zero",
       data,
       {"build", "/dev/zero", dir.path()},
       "/dev/null",
       1,
       "/dev/zero"},
      {"build from a 16 GiB source", data, {"build", huge, dir.path()}, "/dev/null", 1, "16 MiB"},
      {"the text of a printer stream that never ends",
       print,
       {"--text", dir.path() + "/out.txt"},
       "/dev/zero",
       1,
       "standard input is larger than 256 MiB"},
      {"the PDF of a printer stream that never ends",
       print,
       {"--pdf", dir.path() + "/out.pdf"},
       "/dev/zero",
       1,
       "standard input is larger than 256 MiB"},
      {"a script that never ends",
       script,
       {"--dir", dir.path(), "-"},
       "/dev/zero",
       2,
       "standard input is larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Far below what reading the file whole would take.
    LimitedRun run = RunWithLimitedMemory(c.binary, c.args, rlim_t{512} << 20, c.input);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    EXPECT_EQ(RawControls(run.output), "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.pdf"));
}

// A standard output on a full disk (here /dev/full, which takes no byte): every tool that
// writes there says so and fails, instead of ending as if the output were whole.
TEST(HostileEnvironmentTest, AStandardOutputThatTakesNothingIsAFailure) {
  DemoCopy demo;
  const std::string data = WORDVIEW_DATA_BINARY;
  struct Case {
    const char* name;
    std::string binary;
    std::vector<std::string> args;
    std::string program;
    int exitCode;  // the tool's code for a file it cannot write
  };
  const Case cases[] = {
      {"an export", data, {"export", demo.path()}, "wordview-data", 1},
      {"a dump", data, {"dump", "D", demo.path()}, "wordview-data", 1},
      {"a search, which answers as grep does",
       data,
       {"--code-page", "437", "find", "A", demo.path()},
       "wordview-data",
       2},
      {"the hand-off block",
       WORDVIEW_HANDOFF_BINARY,
       {demo.File("HANDOFF.BIN")},
       "wordview-handoff",
       1},
      {"the print tool's help", WORDVIEW_PRINT_BINARY, {"--help"}, "wordview-print", 1},
      {"the script tool's help", WORDVIEW_SCRIPT_BINARY, {"--help"}, "wordview-script", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int errPipe[2];
    ASSERT_EQ(::pipe(errPipe), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      int full = ::open("/dev/full", O_WRONLY);
      if (full < 0 || ::dup2(full, 1) < 0 || ::dup2(errPipe[1], 2) < 0) ::_exit(126);
      ::close(errPipe[0]);
      std::vector<char*> argv = {const_cast<char*>(c.binary.c_str())};
      for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(c.binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(errPipe[1]);
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) {
      err.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << err;
    EXPECT_EQ(err, c.program + ": cannot write the standard output: No space left on device\n");
  }
}

TEST(OwnTerminalTest, TheTerminalWordviewRunsInIsNoPrinter) {
  struct Case {
    std::vector<std::string> args;
    std::string variable;
    std::string said;
  };
  const Case cases[] = {
      {{"--printer", "file:/dev/tty"}, "", "destination 'file:/dev/tty' is the terminal"},
      {{"--printer=device:/dev/tty"}, "", "destination 'device:/dev/tty' is the terminal"},
      {{}, "WORDVIEW_PRINTER=file:/dev/tty", "WORDVIEW_PRINTER 'file:/dev/tty' is the terminal"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> environment = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TERM=xterm"};
    if (!c.variable.empty()) environment.push_back(c.variable);
    PlainRun run = RunWithoutTerminal(WORDVIEW_BINARY, c.args, environment);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
  }
}

TEST(HostileTextTest, ThePackagesListQuotesTheirFoldersNamesEscaped) {
  TemporaryDirectory data;
  ASSERT_TRUE(
      std::filesystem::create_directories(data.path() + "/wordview/packages/pkg" + kHostile));
  PlainRun run = RunWithoutTerminal(WORDVIEW_BINARY, {"--list-packages"},
                                    {"LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                                     "XDG_DATA_HOME=" + data.path(), "XDG_DATA_DIRS=/none"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The name, a tab, and the folder.
  std::string fields = run.output;
  std::replace(fields.begin(), fields.end(), '\t', ' ');
  EXPECT_EQ(RawControls(fields), "");
  EXPECT_EQ(run.output.rfind("pkg" + kHostileShown + "\t", 0), 0u) << run.output;
}

TEST(HostileTextTest, TheLinesAfterTheRunQuoteTheFolderAndTermEscaped) {
  struct Case {
    const char* name;
    std::string folder;  // in a fresh directory, holding no package
    std::string term;
    std::string shown;
  };
  const Case cases[] = {
      {"a folder named with controls", "pkg" + kHostile, "xterm-256color", "pkg" + kHostileShown},
      {"a TERM with controls", "pkg", "x" + kHostile, "TERM=x" + kHostileShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory root;
    const std::string folder = root.path() + "/" + c.folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::vector<std::string> environment = TerminalEnvironment(true);
    for (std::string& variable : environment) {
      if (variable.starts_with("TERM=")) variable = "TERM=" + c.term;
    }
    Session s(WORDVIEW_BINARY, {}, folder, environment);
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 1);
    // The lines begin after the terminal is restored; nothing of them may act on the
    // terminal (the terminal itself ends each with a carriage return).
    std::size_t lines = s.output().find("wordview: ");
    ASSERT_NE(lines, std::string::npos) << s.output();
    std::string said = s.output().substr(lines);
    std::erase(said, '\r');
    EXPECT_NE(said.find("wordview: error 53: "), std::string::npos) << said;
    EXPECT_EQ(RawControls(said), "");
    EXPECT_NE(said.find(c.shown), std::string::npos) << said;
    EXPECT_EQ(s.title(), "");
  }
}

TEST(HostileEnvironmentTest, ADamagedTerminalDescriptionIsLeftUnreadAndSaidSo) {
  TemporaryDirectory database;
  std::filesystem::create_directories(database.path() + "/x");
  std::string whole;
  for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo"}) {
    std::ifstream in(std::string(folder) + "/x/xterm-256color", std::ios::binary);
    if (in) whole.assign(std::istreambuf_iterator<char>(in), {});
    if (!whole.empty()) break;
  }
  ASSERT_GT(whole.size(), 400u) << "no xterm-256color description here";
  WriteFile(database.path() + "/x/xterm-256color", whole.substr(0, 400));
  TemporaryDirectory folder;  // no package: the run ends in the report at once
  std::vector<std::string> environment = TerminalEnvironment(true);
  environment.push_back("TERMINFO=" + database.path());
  Session s(WORDVIEW_BINARY, {}, folder.path(), environment);
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 1);
  EXPECT_NE(s.output().find("the terminfo description of TERM=xterm-256color is damaged"),
            std::string::npos)
      << s.output();
}

}  // namespace
}  // namespace wordview::e2e
