// wordview-script on the demo package: how scripts pass and fail, what they write, and the
// exit codes and messages of bad input.
#include "tools/script/script_command.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "testing/environment_of.h"
#include "testing/temp_dir.h"
#include "tools/data_command.h"
#include "tools/tool_run.h"

namespace wordview::script {
namespace {

// The demo package is read where it stands in the source tree, so tests here may point at it or
// link to it but must leave its files alone.
const std::string kDemo = std::string(WORDVIEW_SOURCE_DIR) + "/examples/demo";

class ScriptCommandTest : public ::testing::Test {
 protected:
  // The stream is a temporary that closes at the end of its own statement, so the script is whole
  // on disk before the path is returned. Binary mode keeps line ends and UTF-8 bytes as the test
  // wrote them. A second call with the same name replaces the first script.
  std::string Script(const std::string& name, const std::string& text) {
    const std::string path = dir_.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The two options go in front, so the caller's own options and the script follow them. Shots
  // land in dir_, where a test reads them back by name. A test that needs no --shots, or a folder
  // of its own, calls tools::RunCommand directly instead.
  tools::ToolRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", kDemo, "--shots", dir_.path()});
    return tools::RunCommand(RunScriptCommand, args);
  }
  TempDir dir_;
};

struct RunCase {
  const char* name;
  // Written without the handoff line that the loop puts in front of it, and its lines are numbered
  // as they stand here.
  const char* script;
  int code;
  // Line numbers in it count from `script` above. The loop shifts them by one and puts the temp
  // folder's path before the file name.
  const char* err;  // a part of standard error ("" for none at all)
};

TEST_F(ScriptCommandTest, ExitsWithHowTheRunWent) {
  const RunCase cases[] = {
      {"menu shown", "expect \"Your choice:\" 20\n", 0, ""},
      {"quit", "key 4\nkey 5\nexpect \"Goodbye\" 1\n", 0, ""},
      {"text missing", "key 4\nexpect \"Goodbye\"\n", kExitFailed,
       "s.script:2: expected \"Goodbye\" on the screen; the screen shows:\n 1 |"},
      {"text on another row", "expect \"Your choice:\" 19\n", kExitFailed,
       "s.script:1: expected \"Your choice:\" on row 19"},
      {"hand-off", "key Ctrl+R\n", kExitHandOff, ""},
      {"hand-off expected", "key Ctrl+R\nexpect-end handoff\nexpect-handoff request 4\n", 0, ""},
      {"wrong result code", "key Ctrl+D\nexpect-handoff request 4\n", kExitFailed,
       "s.script:2: expected hand-off byte 0 to be 4, it is 6"},
      {"wrong end", "key Ctrl+D\nexpect-end quit\n", kExitFailed,
       "s.script:2: expected the run to end as quit, it ended as handoff"},
      {"key after the end", "key Ctrl+R\nkey 1\n", kExitFailed,
       "s.script:2: the run ended (handoff) before this key"},
      {"waiting expected", "key 1\nexpect-end waiting\n", 0, ""},
      {"nothing printed", "expect-printed \"ZIP\"\n", kExitFailed,
       "s.script:1: expected the printer stream to hold the text; it holds 0 bytes"},
      {"bad key", "key 1\nkey Ctrl+Enterr\n", kExitBadInput,
       "s.script:2: unknown key name 'Ctrl+Enterr'"},
      {"bad wait", "wait soon\n", kExitBadInput, "s.script:1: bad wait 'soon'"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The delay-factor line has to come first, since a handoff line after any action is refused as
    // bad input.
    tools::ToolRun run =
        Run({Script("s.script", std::string("handoff delay-factor 1\n") + c.script)});
    EXPECT_EQ(run.code, c.code) << run.err;
    // An empty `err` demands an empty standard error. That holds for the plain hand-off too: it
    // exits with its own code, yet it is no problem to report.
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "");
    } else {
      // The script's lines count from the handoff line put in front.
      std::string want = c.err;
      // For "s.script:2: expected ..." the first colon is at 8 and the next at 10, so the text
      // between them is "2" and the wanted line becomes 3. Later colons, such as the one in "Your
      // choice:", are left alone because only the first two are looked for.
      const auto colon = want.find(':');
      const auto next = want.find(':', colon + 1);
      if (colon != std::string::npos && next != std::string::npos) {
        const int line = std::stoi(want.substr(colon + 1, next - colon - 1)) + 1;
        want = dir_.File(want.substr(0, colon)) + ":" + std::to_string(line) + want.substr(next);
      }
      EXPECT_NE(run.err.find(want), std::string::npos) << run.err;
    }
  }
}

TEST_F(ScriptCommandTest, WaitsRunTheMachinesClockAndTheLinesAfterThemActThen) {
  // At delay factor 5 the chosen item stays marked for a while before the main menu comes.
  const std::string marked = Script("marked.script",
                                    "handoff delay-factor 5\nkey 4\nwait 0.1s\n"
                                    "expect \"Your choice:  4\"\n");
  // The second Run happens only when the check fails, because gtest evaluates the streamed message
  // just then.
  EXPECT_EQ(Run({marked}).code, 0) << Run({marked}).err;
  // The same 0.1 seconds is too short for the main menu. The failure shows that an expectation
  // looks at the screen as it is at that moment and does not wait for its text to turn up.
  const std::string later = Script("later.script",
                                   "handoff delay-factor 5\nkey 4\nwait 0.1s\n"
                                   "expect \"main menu\"\n");
  tools::ToolRun run = Run({later});
  EXPECT_EQ(run.code, kExitFailed);
  // Twenty seconds of the machine's clock outlast the marking, so the same key now leads to the
  // menu, with its title on row 4.
  const std::string menu = Script("menu.script",
                                  "handoff delay-factor 5\nkey 4\nwait 20s\n"
                                  "expect \"main menu\" 4\n");
  run = Run({menu});
  EXPECT_EQ(run.code, 0) << run.err;
}

TEST_F(ScriptCommandTest, AShotIsTheScreenAsTextAnsiAndJson) {
  // With delay factor 1 the main menu is already up when the shot is taken, so no wait line is
  // needed.
  tools::ToolRun run = Run({Script("s.script", "handoff delay-factor 1\nkey 4\nshot menu\n")});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string text = ReadFileBytes(dir_.File("menu.txt"));
  EXPECT_NE(text.find("│     wordview demo package: main menu │"), std::string::npos) << text;
  // One line end for each of the 25 rows, the last row included.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  const std::string ansi = ReadFileBytes(dir_.File("menu.ans"));
  // A colour sequence that first resets all attributes (0) and then sets the foreground as red,
  // green and blue (38;2).
  EXPECT_NE(ansi.find("\x1b[0;38;2;"), std::string::npos);
  EXPECT_NE(ansi.find("main menu"), std::string::npos);
  const std::string json = ReadFileBytes(dir_.File("menu.json"));
  // rfind with position 0 can match only at the very start, so this checks a prefix without
  // searching the rest of the file.
  EXPECT_EQ(
      json.rfind("{\"rows\":25,\"columns\":80,\"cursor\":{\"shown\":true,\"row\":23,\"column\":42}",
                 0),
      0u)
      << json.substr(0, 200);
  // Each cell gives both the Unicode character and its code page byte: 218 is this corner in code
  // page 437.
  EXPECT_NE(json.find("{\"char\":\"┌\",\"code\":218,"), std::string::npos);
}

TEST_F(ScriptCommandTest, WritesThePrinterStreamAndTheHandOffBlockWhereTold) {
  const std::string block = dir_.File("HANDOFF.BIN");
  // The length 16 is needed because the block starts with a zero byte. Built from the bare
  // literal, the string would end there and the file would be empty.
  std::ofstream(block, std::ios::binary)
      << std::string("\x00\x07\x07\x07\x07\x00\x00\x07\x07\x07\x07\x07\x07\x01\x07\x07", 16);
  const std::string printer = dir_.File("printed.prn");
  // The file named by --handoff is written back in place after the run, so the checks below read
  // the same path again.
  tools::ToolRun run = Run({"--handoff", block, "--printer", printer,
                            Script("s.script", "key 3\nkey Enter\nkey Ctrl+D\n")});
  EXPECT_EQ(run.code, kExitHandOff) << run.err;
  const std::string printed = ReadFileBytes(printer);
  EXPECT_NE(printed.find("ACCUMULATOR"), std::string::npos);
  EXPECT_NE(printed.find("ZIP"), std::string::npos);
  // The result code went into byte 0; the other programs' bytes stayed.
  const std::string after = ReadFileBytes(block);
  // An assertion that stops the test, since the lines below index the bytes directly and would run
  // past a shorter block.
  ASSERT_EQ(after.size(), 16u);
  EXPECT_EQ(after[0], 6);
  EXPECT_EQ(after[1], 7);
  EXPECT_EQ(after[15], 7);
}

// The printer stream and the shots replace what stands under their names only when they are
// whole: a disk that fills on the way (a file size limit stands for it) leaves the earlier
// files as they were, and a link there is replaced, never written through.
TEST_F(ScriptCommandTest, ThePrinterStreamAndAShotReplaceTheirFilesWhole) {
  // Prints first, then takes the shot, then leaves by Ctrl+D, so an undisturbed run ends with
  // kExitHandOff and has written all four files.
  const std::string script = Script("s.script", "key 3\nkey Enter\nshot menu\nkey Ctrl+D\n");
  struct Case {
    const char* name;
    // The system applies this limit to each file by itself, not to their sum. A value between the
    // sizes of two files therefore lets the smaller one through and stops the larger.
    rlim_t limit;      // the largest file the run may write; RLIM_INFINITY: no limit
    const char* link;  // a file that is a link to the user's own file; nullptr: none
    int code;
  };
  // In the limited cases a file that can't be written decides the exit code, although the script
  // itself ends in a hand-off.
  const Case cases[] = {
      {"no room at all", 0, nullptr, kExitBadInput},
      {"room for the shot's text only", 3000, nullptr, kExitBadInput},
      {"room for all of the shot but its JSON", 6000, nullptr, kExitBadInput},
      {"the stream's name a link", RLIM_INFINITY, "printed.prn", kExitHandOff},
      {"a shot's name a link", RLIM_INFINITY, "menu.txt", kExitHandOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder apart from dir_, so that it holds the four output files and nothing else when its
    // contents are compared.
    TempDir out;
    TempDir users;
    const std::string theirs = users.File("theirs");
    std::ofstream(theirs) << "the user's own file";
    // Every output name is taken before the run, either by an earlier file or, for the name in
    // `link`, by a link to the file in the other folder.
    for (const char* name : {"printed.prn", "menu.txt", "menu.ans", "menu.json"}) {
      if (c.link != nullptr && std::string(name) == c.link) {
        ASSERT_EQ(::symlink(theirs.c_str(), out.File(name).c_str()), 0);
      } else {
        out.Write(name, std::string("earlier ") + name);
      }
    }
    // Taken as names with contents, so the later comparison notices a changed file, a lost one and
    // also a temporary file left behind.
    const std::map<std::string, std::string> before = out.Contents();
    // The run gets a process of its own because the size limit holds for a whole process, and a
    // lowered hard limit can't be raised again without privileges. The later cases and tests must
    // not inherit it.
    pid_t child = ::fork();
    // SIGXFSZ would by default kill the child at the first write past the limit. Ignored, it lets
    // the write fail with an error that the command can report.
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit bound{c.limit, c.limit};
      // 100 here and 101 below lie outside the command's own codes 0 to 4, so a failed setup or a
      // missing message can't pass for a result. _exit leaves without running the parent's copied
      // exit handlers or flushing its buffers.
      if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) ::_exit(100);
      tools::ToolRun run = tools::RunCommand(
          RunScriptCommand,
          {"--dir", kDemo, "--shots", out.path(), "--printer", out.File("printed.prn"), script});
      // "File too large" is the system's text for a write past the limit. Without a limit there is
      // nothing to tell.
      bool told = c.limit == RLIM_INFINITY || run.err.find("File too large") != std::string::npos;
      ::_exit(told ? run.code : 101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    EXPECT_EQ(ReadFileBytes(theirs), "the user's own file");
    if (c.link == nullptr) {
      EXPECT_EQ(out.Contents(), before);
    } else {
      // An ordinary file now stands where the link was, while the check above shows that the
      // link's target kept its text.
      EXPECT_FALSE(std::filesystem::is_symlink(out.File(c.link)));
      EXPECT_NE(ReadFileBytes(out.File("printed.prn")).find("ZIP"), std::string::npos);
      EXPECT_NE(ReadFileBytes(out.File("menu.txt")).find("Print the glossary"), std::string::npos);
      // The same number of entries as before means that no temporary file stayed beside the
      // results.
      EXPECT_EQ(out.Contents().size(), before.size());
    }
  }
}

TEST_F(ScriptCommandTest, BadInputIsRefusedWithItsReason) {
  const std::string script = Script("s.script", "shot menu\n");
  // Mode 0500 lets the owner list and enter the folder but not create files in it.
  const std::string locked = dir_.File("locked");
  ::mkdir(locked.c_str(), 0500);
  struct BadCase {
    std::vector<std::string> args;
    std::string err;
  };
  // Permission bits don't hold root back, so the locked folder would refuse nothing in a run as
  // root. The last check picks another folder then.
  const bool root = ::geteuid() == 0;
  const BadCase cases[] = {
      {{}, "wordview-script: no script given"},
      {{"--frobnicate", script}, "unknown option '--frobnicate'"},
      {{"--code-page", "999", script}, "code page '999' is not one of"},
      {{"--dir", dir_.File("nowhere"), script}, "no package folder"},
      {{"--shots", dir_.File("nowhere"), script},
       "s.script:1: cannot write shots into " + dir_.File("nowhere") + ": No such file"},
      {{"--shots", script, script}, "s.script:1: cannot write shots into " + script + ": Not a"},
      {{dir_.File("missing.script")}, "cannot read"},
      {{"--printer", dir_.File("p"), script, script}, "--printer take one script only"},
  };
  for (const BadCase& c : cases) {
    // The demo folder comes first, so each case adds only what is wrong with it. In the case with
    // a second --dir, the expected message shows that the later one counts.
    std::vector<std::string> args = {"--dir", kDemo};
    args.insert(args.end(), c.args.begin(), c.args.end());
    tools::ToolRun run = tools::RunCommand(RunScriptCommand, args);
    EXPECT_EQ(run.code, kExitBadInput) << c.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  // A folder this user may not write in; root may write in any such folder, but cannot
  // create files in /proc, which is found out at the shot itself.
  tools::ToolRun run = tools::RunCommand(
      RunScriptCommand, {"--dir", kDemo, "--shots", root ? "/proc" : locked, script});
  EXPECT_EQ(run.code, kExitBadInput);
  // The two messages differ by when the refusal comes: the locked folder is refused as a folder,
  // /proc only when a file is created. The text stops at "menu." so that the test doesn't depend
  // on which of the shot's files is tried first.
  EXPECT_NE(run.err.find(root ? std::string("s.script:1: cannot write /proc/menu.")
                              : "s.script:1: cannot write shots into " + locked + ": Permission"),
            std::string::npos)
      << run.err;
}

TEST_F(ScriptCommandTest, APackageIsFoundByItsNameAsWordviewFindsIt) {
  // The layout the search expects: wordview/packages under a data folder, with one folder for each
  // package name.
  const std::string packages = dir_.File("data/wordview/packages");
  std::filesystem::create_directories(packages);
  std::filesystem::create_directory_symlink(kDemo, packages + "/demo");
  // The variables are given by hand, so packages installed on the machine that runs the tests
  // can't be found. XDG_DATA_DIRS names a folder that was not made, which still has to appear in
  // the "no package" message.
  const auto environment = EnvironmentOf(
      {{"XDG_DATA_HOME", dir_.File("data")}, {"XDG_DATA_DIRS", dir_.File("nowhere")}});
  const std::string script =
      Script("s.script", "handoff delay-factor 1\nexpect \"Your choice:\" 20\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // The message for "nope" lists the searched folders in order, the one from XDG_DATA_HOME first.
  // A name with a '/' is refused as a name, even though "../demo" might lead to a folder.
  const Case cases[] = {
      {{"--package", "demo", script}, 0, ""},
      {{"--package", "nope", script},
       kExitBadInput,
       "wordview-script: no package nope in " + packages + ", " + dir_.File("nowhere") +
           "/wordview/packages\n"},
      {{"--package", "../demo", script}, kExitBadInput, "package name '../demo' holds a '/'"},
      {{"--dir", kDemo, "--package", "demo", script},
       kExitBadInput,
       "--dir and --package name two packages"},
  };
  for (const Case& c : cases) {
    // Called directly, with streams of its own, because the environment has to be passed as a
    // fourth argument.
    std::ostringstream out, err;
    const int code = RunScriptCommandWith(c.args, out, err, environment);
    EXPECT_EQ(code, c.code) << err.str();
    if (c.err.empty()) {
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
  }
}

TEST_F(ScriptCommandTest, AFolderWithoutAPackageEndsInTheFatalReport) {
  // dir_ holds the script but no package. As the script expects the fatal end, the code is 0 and
  // not kExitFatal, and a shot can still be taken after the end.
  tools::ToolRun run =
      tools::RunCommand(RunScriptCommand, {"--dir", dir_.path(), "--shots", dir_.path(),
                                           Script("s.script", "expect-end fatal\nshot report\n")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(ReadFileBytes(dir_.File("report.txt")).find("53"), std::string::npos);
  // The same end, not expected this time: the key that comes too late makes it kExitFailed, which
  // goes before kExitFatal.
  run = tools::RunCommand(RunScriptCommand, {"--dir", dir_.path(), Script("t.script", "key 1\n")});
  EXPECT_EQ(run.code, kExitFailed) << run.err;
  EXPECT_NE(run.err.find("the run ended (fatal) before this key"), std::string::npos) << run.err;
}

// The starter package of `wordview-data new` brings a script of its roads that passes at
// once, in every code page it can be made in, and that fails when the package changes.
TEST_F(ScriptCommandTest, TheStarterPackagesOwnScriptTakesItsRoads) {
  for (const char* codePage : {"437", "850", "866"}) {
    SCOPED_TRACE(codePage);
    // A folder for each code page, since all three stand in dir_ together and the one for 437 is
    // used again after the loop.
    const std::string package = dir_.File(std::string("starter-") + codePage);
    tools::ToolRun made =
        tools::RunCommand(tools::RunDataCommand, {"new", "--code-page", codePage, package});
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_NE(made.out.find("scripts/*.script"), std::string::npos) << made.out;
    const std::string script = package + "/scripts/roads.script";
    tools::ToolRun run = tools::RunCommand(
        RunScriptCommand,
        {"--dir", package, "--code-page", codePage, "--shots", dir_.path(), script});
    EXPECT_EQ(run.code, 0) << run.err;
    // The run ends as a hand-off and still exits with 0, so the script must itself expect that
    // end. Otherwise the code would be kExitHandOff.
    EXPECT_EQ(run.out, script + ": passed, the run ended as handoff\n");
  }
  // A note the package no longer shows fails the script at the line that expects it.
  const std::string package = dir_.File("starter-437");
  // Replaces the starter's source text by one with other notes. The build below then puts it into
  // the package, while the script stays as it was made.
  std::ofstream(package + "/src/collection-r.txt", std::ios::binary)
      << "collection R\n= 1\n| One.\n= 2\n| Two.\n= 3\n| Three.\n";
  ASSERT_EQ(tools::RunCommand(tools::RunDataCommand,
                              {"build", package + "/src/collection-r.txt", package})
                .code,
            0);
  tools::ToolRun run = tools::RunCommand(
      RunScriptCommand,
      {"--dir", package, "--shots", dir_.path(), package + "/scripts/roads.script"});
  EXPECT_EQ(run.code, kExitFailed);
  EXPECT_NE(
      run.err.find("roads.script:24: expected \"The second note, under heading 1.\" on row 2"),
      std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace wordview::script
