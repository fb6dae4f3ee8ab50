/*
 * Runs wordview-data as a user would, through RunData, and looks at the exit code, the two output
 * texts and the files left behind. The demo package is the known good input: its sources are built
 * and compared with its data files, and its files are dumped, copied and combined with faulty
 * ones. Each test that writes does so in a temporary directory of its own. Expected messages are
 * mostly spelled out, so a changed wording in the command, the builders or the checker has to be
 * changed here too.
 */
#include "tools/data_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "library/word_file.h"
#include "testing/file_size_limit.h"
#include "testing/temp_dir.h"
#include "tools/package_check.h"
#include "tools/tool_run.h"

namespace wordview::tools {
namespace {

// RunDataCommand passes on no value for WORDVIEW_CODE_PAGE, so the runs use the default page
// unless a test gives the option.
ToolRun RunData(const std::vector<std::string>& args) {
  return RunCommand(RunDataCommand, args);
}

// Shared by the tests as input only: whatever they build goes into a temporary directory.
const std::string kDemo = std::string(WORDVIEW_SOURCE_DIR) + "/examples/demo";

// Keeps the demo's data files in step with its sources. Four sources give six files, because each
// collection makes a word file and a text file. After a change to a source or to a builder's
// output, the data files have to be built again and committed.
TEST(DataCommandTest, BuildsEveryDemoFileAsCommitted) {
  TempDir dir;
  for (const char* source : {"collection-d", "collection-r", "messages", "settings"}) {
    ToolRun run = RunData({"build", kDemo + "/src/" + source + ".txt", dir.path()});
    EXPECT_EQ(run.code, 0) << source << ": " << run.err;
  }
  for (const char* name :
       {"RODARIZA.DAT", "INIT.DAT", "PWORDSDC.DAT", "DTEXT.DAT", "PWORDSRf.DAT", "RTEXT.DAT"}) {
    std::ifstream file(kDemo + "/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dir.Read(name), bytes) << name << " differs from what its source builds";
  }
}

TEST(DataCommandTest, ABuildThatRunsOutOfRoomLeavesThePackageAsItWas) {
  const std::string source = kDemo + "/src/collection-d.txt";
  // The build writes the same bytes as the demo's files hold, so their sizes tell where each limit
  // will strike.
  const std::size_t wordFileSize = ReadFileBytes(kDemo + "/PWORDSDC.DAT").size();
  const std::size_t textFileSize = ReadFileBytes(kDemo + "/DTEXT.DAT").size();
  // A file size limit stands for a disk that fills: at once, inside the word file, just
  // after it (the text file then fails), and inside the text file.
  const rlim_t limits[] = {0, 100, wordFileSize, wordFileSize + 1, textFileSize - 1};
  // The two limits at the word file's size fail only because the demo's text file is larger still.
  // If a changed demo made it the smaller one, those builds would succeed and the test would fail.
  for (rlim_t limit : limits) {
    SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
    TempDir dir;
    // The old contents need not make a working package, as build does not read them. RODARIZA.DAT
    // has no part in collection D and stands for the files a build must leave alone.
    dir.Write("PWORDSDC.DAT", "\"OLD\",1,1,0,0,0,0,0,0,0\r\n");
    dir.Write("DTEXT.DAT", std::string(256, 'o'));
    dir.Write("RODARIZA.DAT", "messages");
    // The comparison takes in everything Contents returns, so a half-written file left beside the
    // old ones would show as well as a changed one.
    const std::map<std::string, std::string> before = dir.Contents();
    EXPECT_TRUE(HoldsUnderFileSizeLimit(limit, [&] {
      ToolRun run = RunData({"build", source, dir.path()});
      // The system's reason is asked for too, because a source refused for its contents also gives
      // exit code 1 and would otherwise pass as a full disk.
      return run.code == 1 && run.err.find("File too large") != std::string::npos;
    }));
    EXPECT_EQ(dir.Contents(), before);
  }
}

// A build that opened the name for writing would follow the link and overwrite a file outside the
// package. Each of the six data files is linked in turn; the link has to give way to an ordinary
// file with the built contents, while its target stays as it was.
TEST(DataCommandTest, ABuildReplacesALinkInPlaceOfAFileAndWritesNothingThroughIt) {
  struct Case {
    const char* linked;
    const char* source;
  };
  const Case cases[] = {{"PWORDSDC.DAT", "collection-d"}, {"DTEXT.DAT", "collection-d"},
                        {"PWORDSRf.DAT", "collection-r"}, {"RTEXT.DAT", "collection-r"},
                        {"RODARIZA.DAT", "messages"},     {"INIT.DAT", "settings"}};
  for (const auto& [linked, source] : cases) {
    SCOPED_TRACE(linked);
    TempDir dir;
    TempDir users;
    users.Write("theirs", "the user's own file");
    // Without the link the later expectations would hold for any plain build, so the case stops
    // here if it cannot be made.
    ASSERT_EQ(::symlink(users.File("theirs").c_str(), dir.File(linked).c_str()), 0);
    ToolRun run = RunData({"build", kDemo + "/src/" + source + ".txt", dir.path()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(users.Read("theirs"), "the user's own file");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File(linked)));
    EXPECT_EQ(dir.Read(linked), ReadFileBytes(kDemo + "/" + linked));
  }
}

// Dump and build have to undo each other. Each part of the demo is dumped, the dump is built into
// a second directory, and the package that results has to check without faults.
TEST(DataCommandTest, DumpThenBuildGivesTheSameFiles) {
  // The first directory holds the dumped sources, the second the package that is built from them.
  TempDir first, second;
  for (const char* what : {"D", "R", "messages", "settings"}) {
    ToolRun dump = RunData({"dump", what, kDemo});
    // A failed dump would leave a broken source for the build, so the test stops at the real
    // cause.
    ASSERT_EQ(dump.code, 0) << what << ": " << dump.err;
    first.Write(std::string(what) + ".txt", dump.out);
    ToolRun build = RunData({"build", first.File(std::string(what) + ".txt"), second.path()});
    EXPECT_EQ(build.code, 0) << what << ": " << build.err;
  }
  ToolRun check = RunData({"check", second.path()});
  EXPECT_EQ(check.code, 0) << check.err;
  // Compares source forms, not data files: collection D dumped from the rebuilt package has to
  // read as it does from the demo.
  ToolRun again = RunData({"dump", "D", second.path()});
  EXPECT_EQ(again.out, RunData({"dump", "D", kDemo}).out);
}

TEST(DataCommandTest, FaultsAreReportedWithTheFileAndExitOne) {
  TempDir dir;
  // The heading "= EMPTY" is the fourth line of the source and opens the second entry, with no
  // text line after it; the message has to give both numbers.
  dir.Write("bad.txt", "collection D\n= OK\n| fine\n= EMPTY\n");
  ToolRun build = RunData({"build", dir.File("bad.txt"), dir.path()});
  EXPECT_EQ(build.code, 1);
  EXPECT_EQ(build.err, dir.File("bad.txt") +
                           ": line 4: entry 2 (EMPTY): an entry needs at least one text line\n");
  // The first entry is good, yet no part of the collection may be written when another entry is
  // refused.
  EXPECT_FALSE(dir.Exists("PWORDSDC.DAT"));

  // The directory holds only the bad source by now, so the check finds the package's files
  // missing. For the same reason the dump of collection R below fails.
  ToolRun check = RunData({"check", dir.path()});
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.err.find("RODARIZA.DAT: missing: wordview stops at start with error 53"),
            std::string::npos)
      << check.err;
  EXPECT_EQ(RunData({"dump", "R", dir.path()}).code, 1);
}

// Files and directories the command cannot use are named with the system's reason.
TEST(DataCommandTest, FileFailuresCarryTheSystemsReason) {
  // A FIFO that is waited on would hang the test: the alarm ends it as a failure instead.
  ::alarm(20);
  TempDir dir;
  dir.Write("plain", "x");
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // The lower-case name matters: the dump of collection D has to find this file in place of
  // PWORDSDC.DAT and name it as it is spelled on disk.
  ASSERT_EQ(mkfifo(dir.File("pwordsdc.dat").c_str(), 0600), 0);
  const std::string source = kDemo + "/src/settings.txt";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"build", dir.File("none.txt")},
       "wordview-data: cannot read " + dir.File("none.txt") + ": No such file or directory\n"},
      {{"build", dir.path()}, "wordview-data: " + dir.path() + " is a directory, not a file\n"},
      {{"build", dir.File("fifo")},
       "wordview-data: " + dir.File("fifo") + " is a FIFO, not a file\n"},
      {{"dump", "D", dir.path()},
       "wordview-data: " + dir.File("pwordsdc.dat") + " is a FIFO, not a file\n"},
      {{"build", source, dir.File("none")},
       "wordview-data: cannot use " + dir.File("none") + ": No such file or directory\n"},
      {{"check", dir.File("plain")},
       "wordview-data: cannot use " + dir.File("plain") + ": Not a directory\n"},
      {{"dump", "messages", dir.path()},
       "wordview-data: cannot read " + dir.File("RODARIZA.DAT") + ": No such file or directory\n"},
  };
  // The whole error text is compared, so a second message after the first would fail the case. The
  // settings source is a good one, which leaves the missing directory as the only thing to report.
  for (const Case& c : cases) {
    ToolRun run = RunData(c.args);
    EXPECT_EQ(run.code, 1) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
  ::alarm(0);
}

// A source in UTF-8 is written in the chosen code page, dumped back from it the same, and
// checked with it; the same source does not fit code page 437.
TEST(DataCommandTest, SourcesRoundTripInTheChosenCodePage) {
  struct Case {
    std::string codePage;
    std::string source;
    std::string wordBytes;  // how the first word is stored
  };
  const Case cases[] = {
      {"850", "collection D\n\n= \xC3\x8ATRE\n| \xC3\x80 No\xC3\xABl, o\xC3\xB9 va-t-on ?\n",
       "\xD2TRE"},  // "ÊTRE", "À Noël, où va-t-on ?"
      {"866",
       "collection D\n\n= \xD0\xA8\xD0\x9A\xD0\x9E\xD0\x9B\xD0\x90\n| "
       "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0\n",
       "\x98\x8A\x8E\x8B\x80"},  // "ШКОЛА", "ёлка"
  };
  // Each source is written just as a dump lays it out, with an empty line after its heading,
  // because the dump is compared with it byte for byte.
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("source.txt", c.source);
    ToolRun build =
        RunData({"build", "--code-page", c.codePage, dir.File("source.txt"), dir.path()});
    ASSERT_EQ(build.code, 0) << c.codePage << ": " << build.err;
    // Position 0 means that the file opens with the word itself. In code page 850 the letter Ê is
    // the single byte D2, where the UTF-8 source has two bytes.
    EXPECT_EQ(dir.Read("PWORDSDC.DAT").find(c.wordBytes), 0u) << c.codePage;
    // The option stands last here and uses the equals sign, while the build above has it in front
    // with a separate value, so both forms are tried.
    ToolRun dump = RunData({"dump", "D", dir.path(), "--code-page=" + c.codePage});
    EXPECT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.out, c.source) << c.codePage;

    ToolRun in437 = RunData({"build", dir.File("source.txt"), dir.path()});
    EXPECT_EQ(in437.code, 1) << c.codePage;
    EXPECT_NE(in437.err.find(": line 3: character U+"), std::string::npos) << in437.err;
    EXPECT_NE(in437.err.find(": line 4: character U+"), std::string::npos) << in437.err;
    EXPECT_NE(in437.err.find(" has no place in code page 437"), std::string::npos) << in437.err;
  }
}

// A finding quotes the package's text in the chosen code page, and a code the code page
// leaves undefined is a finding of its own.
TEST(DataCommandTest, CheckReadsThePackageInTheChosenCodePage) {
  TempDir dir;
  // The other four data files come from the demo, which leaves collection D as the part with
  // faults put in.
  for (const char* name : {"RODARIZA.DAT", "INIT.DAT", "PWORDSRf.DAT", "RTEXT.DAT"}) {
    std::ifstream file(kDemo + "/" + name, std::ios::binary);
    dir.Write(name, std::string((std::istreambuf_iterator<char>(file)), {}));
  }
  // Collection D in Greek: its first word is too wide for its line, so a finding quotes it;
  // its second holds code 0x80 (Ç in code page 437), which code page 869 leaves undefined.
  dir.Write("words.txt", "collection D\n= AB\n| x\n= AC\n| y\n");
  // Built from harmless words first, because build refuses a source whose files the check would
  // find fault with. The faults are put into the finished file afterwards.
  ASSERT_EQ(RunData({"build", "--code-page", "869", dir.File("words.txt"), dir.path()}).code, 0);
  std::string words = dir.Read("PWORDSDC.DAT");
  // ΛΕΞΗ in code page 869, then 76 more letters
  words.replace(words.find("AB,"), 2, "\xB6\xA8\xBD\xAA" + std::string(76, 'S'));
  // The comma in the search text ties the match to the end of a word field, and only the two
  // letters before it are replaced. The place is looked up anew, since the first replacement made
  // the text 78 bytes longer.
  words.replace(words.find("AC,"), 2, "\x80");
  dir.Write("PWORDSDC.DAT", words);

  ToolRun check = RunData({"check", "--code-page", "869", dir.path()});
  EXPECT_EQ(check.code, 1);
  // The count is in characters: four Greek letters and 76 times S make 80, although the quoted
  // word takes 84 bytes in UTF-8.
  EXPECT_NE(check.err.find("PWORDSDC.DAT: entry 1 (\xCE\x9B\xCE\x95\xCE\x9E\xCE\x97" +
                           std::string(76, 'S') +
                           "): a word of 80 characters makes a word line wider than 80 columns"),
            std::string::npos)
      << check.err;
  // The bytes EF BF BD are U+FFFD, the mark that stands for a code without a character.
  EXPECT_NE(check.err.find("PWORDSDC.DAT: entry 2 (\xEF\xBF\xBD): code 0x80 has no character in "
                           "code page 869: wordview shows it as a replacement mark"),
            std::string::npos)
      << check.err;
  // The same package without the option: code page 437 gives a character to 0x80, so this kind of
  // finding must be gone, while the word that is too wide is still quoted, in other characters.
  ToolRun in437 = RunData({"check", dir.path()});
  EXPECT_EQ(in437.err.find("has no character"), std::string::npos) << in437.err;
  // The same bytes read in code page 437: box pieces and symbols.
  EXPECT_NE(in437.err.find("entry 1 (\xE2\x95\xA2\xC2\xBF\xE2\x95\x9C\xC2\xACSSS"),
            std::string::npos)
      << in437.err;
}

// Words in the code page's letters lie past the end of browsing: build and check tell it in a
// note, in the package's code page, and the package stays clean until a real fault is added.
TEST(DataCommandTest, WordsPastTheEndOfBrowsingAreANoteNotAFault) {
  TempDir dir;
  for (const char* name : {"RODARIZA.DAT", "INIT.DAT", "PWORDSRf.DAT", "RTEXT.DAT"}) {
    std::ifstream file(kDemo + "/" + name, std::ios::binary);
    dir.Write(name, std::string((std::istreambuf_iterator<char>(file)), {}));
  }
  const std::string apple = "\xD0\xAF\xD0\x91\xD0\x9B\xD0\x9E\xD0\x9A\xD0\x9E";  // ЯБЛОКО
  // In code page 866 the Cyrillic capitals start at 0x80, above "[" at 0x5B, so both Cyrillic
  // words lie past the end of browsing. The third begins with 0x83 and the second with 0x9F, so
  // the third is also out of order.
  dir.Write("words.txt", "collection D\n= APPLE\n| a fruit\n= " + apple +
                             "\n| \xD1\x84\xD1\x80\xD1\x83\xD0\xBA\xD1\x82\n"
                             "= \xD0\x93\xD0\xA0\xD0\xA3\xD0\xA8\xD0\x90\n| x\n");
  ToolRun build = RunData({"build", "--code-page", "866", dir.File("words.txt"), dir.path()});
  // The notes are printed and the exit code is still 0, so a script that builds such a collection
  // goes on.
  EXPECT_EQ(build.code, 0) << build.err;
  EXPECT_EQ(build.err, "note: " + dir.File("words.txt") + ": line 4: entry 2 (" + apple +
                           "): this word and 1 other sort after \"[\", where browsing ends: "
                           "neither browsing the whole collection nor a range with an empty "
                           "last word shows them; only a range with a typed last word and the "
                           "printed listing do\n"
                           "note: " +
                           dir.File("words.txt") +
                           ": line 6: entry 3 (\xD0\x93\xD0\xA0"
                           "\xD0\xA3\xD0\xA8\xD0\x90): the word sorts before that of entry 2 (" +
                           apple +
                           "): a range shows its entries in the file's order, so this one "
                           "comes after words it sorts before, on the screen and in the printed "
                           "listing\n");
  ASSERT_TRUE(dir.Exists("PWORDSDC.DAT"));

  // The check has only the package to go by, so its note names the data file where the build named
  // the source and its line.
  const std::string note = "note: PWORDSDC.DAT: entry 2 (" + apple + "): this word and 1 other";
  ToolRun check = RunData({"check", "--code-page", "866", dir.path()});
  EXPECT_EQ(check.code, 0) << check.err;
  EXPECT_EQ(check.err.rfind(note, 0), 0u) << check.err;

  std::string words = dir.Read("PWORDSDC.DAT");
  // The lower-case word is as long as the old one, so every other byte of the file stays where it
  // was.
  dir.Write("PWORDSDC.DAT", words.replace(words.find("APPLE,"), 5, "apple"));
  ToolRun broken = RunData({"check", "--code-page", "866", dir.path()});
  EXPECT_EQ(broken.code, 1) << broken.err;
  EXPECT_NE(broken.err.find("PWORDSDC.DAT: entry 1 (apple): the word does not begin"),
            std::string::npos)
      << broken.err;
  // The fault does not push the note out: both are printed, and the fault alone changes the exit
  // code.
  EXPECT_NE(broken.err.find(note), std::string::npos) << broken.err;
}

// A source whose files the check would find fault with is refused, with the source line of the
// entry the finding is about, and nothing is written.
TEST(DataCommandTest, BuildRefusesWhatTheCheckWouldReport) {
  struct Case {
    std::string source;
    const char* file;
    std::string error;
    const char* codePage = "437";
  };
  // The UTF-8 text has 81 bytes but 80 characters, so the message shows that the width is not
  // counted in bytes of the source.
  const std::string wide = "\xD0\xAF" + std::string(79, 'S');  // Я and 79 more letters
  const Case cases[] = {
      {"collection D\n= APPLE\n| a fruit\n= \n| nothing\n", "PWORDSDC.DAT",
       "line 4: entry 2 (): the word does not begin with a capital letter or @"},
      {"collection D\n# words\n\n= lower\n| text\n", "PWORDSDC.DAT",
       "line 4: entry 1 (lower): the word does not begin with a capital letter or @"},
      {"collection R\n= 1\n| one\n= 3\n| three\n", "PWORDSRf.DAT",
       "no entry 2: item 2 of the collection R menu shows entry 1 (1) instead"},
      // The refusal quotes the word in the package's code page, as the source has it.
      {"collection D\n= " + wide + "\n| text\n", "PWORDSDC.DAT",
       "line 2: entry 1 (" + wide + "): a word of 80 characters makes a word line wider", "866"},
  };
  // The page is always passed as an option, 437 included, so one call serves all the cases.
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("src.txt", c.source);
    ToolRun build = RunData({"build", "--code-page", c.codePage, dir.File("src.txt"), dir.path()});
    EXPECT_EQ(build.code, 1) << c.source;
    // A search from position 0 makes this a test of how the message begins; its end, and any
    // message after it, is left open.
    EXPECT_EQ(build.err.rfind(dir.File("src.txt") + ": " + c.error, 0), 0u) << build.err;
    EXPECT_FALSE(dir.Exists(c.file)) << c.source;
  }
}

// The demo's messages and settings sources with one line replaced: the check's finding is
// refused at that line.
TEST(DataCommandTest, BuildRefusesMessagesAndSettingsTheCheckWouldReport) {
  struct Case {
    const char* source;
    std::string prefix;  // the line that is replaced, by its start
    std::string line;
    std::string error;
  };
  // Each replacement breaks one rule: a title of 80 characters, a negative indent, and an
  // information line that starts in column 2 and so would end in column 81.
  const Case cases[] = {
      {"messages", "9:", "9: " + std::string(80, 'x'),
       "message 9 (title of the viewer and printing screens): 80 characters, centred on row 1"},
      {"messages", "heading 1:", "heading 1: -1 Bad",
       "heading 1: its indent -1 is negative: wordview stops with error 5"},
      {"settings", "10:", "10: " + std::string(80, 'y'),
       "field 10 (information line): 80 characters from column 2 pass column 80"},
  };
  // Starting from the demo's full sources keeps every other line valid, so the replaced line is
  // the one that the refusal has to name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::ifstream file(kDemo + "/src/" + c.source + ".txt");
    std::string source;
    int lineNumber = 0;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
      ++number;
      // Only the start of the line counts: the prefix "9:" takes the line of message 9 and passes
      // over one that begins with "19:".
      if (line.rfind(c.prefix, 0) == 0) {
        line = c.line;
        lineNumber = number;
      }
      source += line + "\n";
    }
    // If the demo changed so that no line had the prefix, the source would go in unspoiled; the
    // test stops here and shows that the case is out of date.
    ASSERT_GT(lineNumber, 0);
    TempDir dir;
    dir.Write("src.txt", source);
    ToolRun build = RunData({"build", dir.File("src.txt"), dir.path()});
    EXPECT_EQ(build.code, 1);
    // The line number is counted while copying and not fixed in the table, so lines added to the
    // demo do not upset the test.
    std::string expected =
        dir.File("src.txt") + ": line " + std::to_string(lineNumber) + ": " + c.error;
    EXPECT_EQ(build.err.rfind(expected, 0), 0u) << build.err;
    EXPECT_FALSE(dir.Exists(std::string(c.source) == "messages" ? "RODARIZA.DAT" : "INIT.DAT"));
  }
}

TEST(DataCommandTest, UsageErrorsExitWithTwo) {
  const std::vector<std::string> cases[] = {
      {},
      {"make"},
      {"build"},
      {"build", "a", "b", "c"},
      {"dump"},
      {"dump", "X"},
      {"check", "a", "b"},
      {"check", "--code-page"},
      {"check", "--code-page", "1252"},
      {"dump", "--code-page=", "D"},
      {"new"},
      {"new", "a", "b"},
  };
  // The operands a, b and c name no real files and need not: the arguments are counted before any
  // path is looked at. Nothing may reach standard output, so a caller that reads it never takes a
  // usage message for data.
  for (const std::vector<std::string>& args : cases) {
    ToolRun run = RunData(args);
    EXPECT_EQ(run.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_TRUE(run.err.starts_with("wordview-data: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with(" (try 'wordview-data --help')\n")) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Help and version, unlike the errors above, are what was asked for, so they go to standard
  // output with exit code 0.
  ToolRun help = RunData({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: wordview-data ")) << help.out;
  ToolRun version = RunData({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "wordview-data " WORDVIEW_VERSION "\n");
}

// `new` makes a package that checks clean in the code page asked for, from sources in which
// every message and every setting has a comment line above it naming what it is for, with
// two words in collection D and the three notes of collection R.
TEST(DataCommandTest, NewMakesAPackageThatBuildsAndChecksAtOnce) {
  for (const char* codePage : {"437", "850", "864", "866"}) {
    SCOPED_TRACE(codePage);
    TempDir dir;
    // The directory does not exist yet, and the space in its name has to come through the making,
    // building and checking of the package.
    const std::string package = dir.File("my package");
    ToolRun run = RunData({"new", "--code-page", codePage, package});
    ASSERT_EQ(run.code, 0) << run.err;
    // The builds and the check inside the command print notes as well as errors here, so an empty
    // text means that the starter package has neither.
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("cd " + package + " && wordview"), std::string::npos) << run.out;
    std::string error;
    std::optional<CodePage> page = CodePage::Load(std::stoi(codePage), error);
    ASSERT_TRUE(page) << error;
    // Stricter than the exit code of check: a note is a finding too, and each one fails the test
    // with its text.
    for (const Finding& finding : CheckPackage(package, *page)) {
      ADD_FAILURE() << FormatFinding(finding);
    }
    EXPECT_EQ(ParseWordFile(ReadFileBytes(package + "/PWORDSDC.DAT")).entries.size(), 2u);
    EXPECT_EQ(ParseWordFile(ReadFileBytes(package + "/PWORDSRf.DAT")).entries.size(), 3u);
    struct stat sibling {};
    ASSERT_EQ(::stat((package + "/RORAZUZU").c_str(), &sibling), 0);
    EXPECT_NE(sibling.st_mode & S_IXUSR, 0u);

    struct Source {
      const char* name;
      int fields;
    };
    // The numbers are how many numbered lines each source must have; they change when a message or
    // a setting is added to the starter package.
    for (const Source& source : {Source{"messages", 45}, Source{"settings", 11}}) {
      std::istringstream lines(ReadFileBytes(package + "/src/" + source.name + ".txt"));
      std::string previous;
      int fields = 0;
      // The previous line is kept in the loop's own step, which also runs after a continue, so it
      // is the line directly above, even when that line was passed over.
      for (std::string line; std::getline(lines, line); previous = line) {
        // Only lines that begin with a digit from 1 to 9 are fields. Comments, empty lines and
        // lines such as "heading 1:" are passed over.
        if (line.empty() || line[0] < '1' || line[0] > '9') continue;
        ++fields;
        const std::string number = line.substr(0, line.find(':'));
        // For the field "9:" the line above has to begin with "# 9: ", so a comment left over from
        // another field does not count.
        EXPECT_TRUE(previous.starts_with("# " + number + ": "))
            << source.name << " " << number << " has no comment line saying what it is for";
      }
      // Without this count, a source in which no line was recognised as a field would pass the
      // loop with nothing tested.
      EXPECT_EQ(fields, source.fields) << source.name;
    }
  }
}

// Tries the three kinds of target that already exist: a folder with a file in it and a plain file
// are refused, an empty folder is taken.
TEST(DataCommandTest, NewKeepsOutOfAFolderInUse) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("mine"));
  dir.Write("mine/RODARIZA.DAT", "my messages");
  ToolRun run = RunData({"new", dir.File("mine")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("is not an empty folder"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Read("mine/RODARIZA.DAT"), "my messages");
  // The refusal has to come before the first folder is made, so that the user's directory gets
  // nothing added.
  EXPECT_FALSE(dir.Exists("mine/src"));
  dir.Write("file", "x");
  EXPECT_EQ(RunData({"new", dir.File("file")}).code, 1);
  std::filesystem::create_directory(dir.File("empty"));
  EXPECT_EQ(RunData({"new", dir.File("empty")}).code, 0);
}

}  // namespace
}  // namespace wordview::tools
