/*
 * Tests the package check against expected findings and against the program itself. Each case
 * breaks a fresh copy of the demo package. One test compares the findings in order, by file,
 * place, note flag and a part of the text. Another runs Program over the same broken copies on an
 * in-memory machine and compares the error codes it stops with to the codes the findings name.
 * Both walk the table from BrokenCases, so a new case there has to hold for the wording of the
 * check and for the behaviour of the program.
 */
#include "tools/package_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "platform/memory/memory_machine.h"
#include "platform/unix/directory_files.h"
#include "shell/program.h"
#include "testing/temp_dir.h"
#include "testing/test_package.h"
#include "tools/message_files.h"
#include "tools/package_files.h"

namespace wordview::tools {
namespace {

const std::string kDemo = std::string(WORDVIEW_SOURCE_DIR) + "/examples/demo";
const char* const kPackageFiles[] = {"RODARIZA.DAT", "INIT.DAT",     "PWORDSDC.DAT",
                                     "DTEXT.DAT",    "PWORDSRf.DAT", "RTEXT.DAT"};

// A copy of the demo package that a case breaks in one place.
class Package {
 public:
  // Each Package has its own temporary directory, so a case can change files without touching the
  // demo or another case. copy_file throws when a file is missing, so a Package that was built
  // starts with all six.
  Package() {
    for (const char* name : kPackageFiles) {
      std::filesystem::copy_file(kDemo + "/" + name, dir_.File(name));
    }
  }
  const TempDir& dir() const { return dir_; }

  void Remove(const std::string& name) const { std::filesystem::remove(dir_.File(name)); }
  // Puts a FIFO without a writer in place of the file.
  void MakeFifo(const std::string& name) const {
    // mkfifo fails when the path already exists, so the copied file has to go first.
    Remove(name);
    // A failed ASSERT returns from this helper only. The test that called it goes on, with the
    // file simply missing.
    ASSERT_EQ(mkfifo(dir_.File(name).c_str(), 0600), 0) << name;
  }
  void Write(const std::string& name, const std::string& bytes) const { dir_.Write(name, bytes); }
  void Append(const std::string& name, const std::string& bytes) const {
    // The bytes go straight after the last one of the file, so an appended entry is a line of its
    // own only because the demo's word files end in CR LF.
    dir_.Write(name, dir_.Read(name) + bytes);
  }
  // Replaces the first line (the first entry) of a word file.
  void SetFirstLine(const std::string& name, const std::string& line) const {
    std::string bytes = dir_.Read(name);
    // The rest is kept from the first CR LF on, so the new line is given without an ending of its
    // own. In a file without CR LF, find would give npos and substr would throw.
    dir_.Write(name, line + bytes.substr(bytes.find("\r\n")));
  }
  // Rebuilds the message file from the demo messages with changes.
  void ChangeMessages(const std::function<void(DataSource&)>& change) const {
    DataSource source = ParseSource(*ReadToolInput(kDemo + "/src/messages.txt").bytes).source;
    change(source);
    BuiltFile built = BuildMessageFile(source);
    // A change must leave a source that BuildMessageFile accepts. If it does not, the helper
    // returns here and the demo's message file stays in place. Cases that need bytes the builder
    // does not produce edit the file directly.
    ASSERT_EQ(built.errors, std::vector<std::string>());
    dir_.Write("RODARIZA.DAT", built.bytes);
  }
  void SetMessage(int number, const std::string& text) const {
    // Messages are numbered from 1 as in the findings, so message 22 is fields[21]. The number is
    // not checked against the size, so it must name a message the demo has.
    ChangeMessages([&](DataSource& source) { source.fields[number - 1] = text; });
  }

 private:
  TempDir dir_;
};

// A finding as a case expects it: the file and place exactly, a telling part of the text,
// and whether it is only a note.
struct Expected {
  std::string file;
  std::string where;
  std::string phrase;
  bool note = false;
};

struct BrokenCase {
  const char* name;
  // The package can be const because a case changes the files in its directory, not the object.
  std::function<void(const Package&)> breakIt;
  std::vector<Expected> findings;
};

std::string Chars(std::size_t count, char c = 'x') {
  return std::string(count, c);
}

TEST(PackageCheckTest, DemoPackageIsClean) {
  // Notes count here too: the demo must give no finding of either kind.
  std::vector<Finding> findings = CheckPackage(kDemo);
  for (const Finding& finding : findings) ADD_FAILURE() << FormatFinding(finding);
}

// Copies of the demo package broken in one place each, with what the check finds in them.
std::vector<BrokenCase> BrokenCases() {
  // The lambdas below capture nothing, so they spell out the file names, and these short names
  // serve only the expected findings. Several cases sit on either side of a limit. A hint of 76
  // characters and its two blanks take 78 from column 3 and end in column 80, while one of 77 ends
  // in column 81.
  const std::string d = "PWORDSDC.DAT", r = "PWORDSRf.DAT", m = "RODARIZA.DAT";
  const std::string first = "entry 1 (@ SIGN)";
  return {
      // Missing files.
      {"no message file",
       [](const Package& p) { p.Remove("RODARIZA.DAT"); },
       {{m, "", "missing: wordview stops at start with error 53"}}},
      {"no settings file",
       [](const Package& p) { p.Remove("INIT.DAT"); },
       {{"INIT.DAT", "", "missing: wordview stops at start with error 53"}}},
      {"no word file D",
       [](const Package& p) { p.Remove("PWORDSDC.DAT"); },
       {{d, "",
         "missing: wordview stops with error 53 (a file or the sibling program is missing) when "
         "collection D is"}}},
      {"no text file R",
       [](const Package& p) { p.Remove("RTEXT.DAT"); },
       {{"RTEXT.DAT", "", "creates it empty when collection R is opened, and every text line"}}},

      // The message and settings files as the program loads them.
      {"messages end before the sentinel",
       [](const Package& p) {
         // Cutting just before X999 leaves the 45 demo messages whole and drops the sentinel and
         // both headings, hence "after 45 fields".
         std::string bytes = p.dir().Read("RODARIZA.DAT");
         p.Write("RODARIZA.DAT", bytes.substr(0, bytes.find("X999")));
       },
       {{m, "", "the data ends after 45 fields, before X999 and the two headings"}}},
      {"messages cut short after a few: no findings for the messages wordview never gets",
       [](const Package& p) { p.Write("RODARIZA.DAT", "First word:\r\nMore\r\n"); },
       {{m, "", "the data ends after 2 fields, before X999"}}},
      {"messages end inside the headings",
       [](const Package& p) {
         // X999 and one complete heading are put back, so the data runs out at the second heading
         // and not among the messages.
         std::string bytes = p.dir().Read("RODARIZA.DAT");
         p.Write("RODARIZA.DAT", bytes.substr(0, bytes.find("X999")) + "X999\r\n30,A\r\n");
       },
       {{m, "", "the data ends before both headings have been read after X999"}}},
      {"only 44 messages",
       [](const Package& p) { p.ChangeMessages([](DataSource& s) { s.fields.pop_back(); }); },
       {{m, "", "only 44 messages: messages 45 to 45 show as empty text"}}},
      {"heading indent overflows",
       [](const Package& p) {
         // The indent 40000 is above 32767, so reading stops at the first heading. Only that is
         // expected, although the second heading is absent as well.
         std::string bytes = p.dir().Read("RODARIZA.DAT");
         p.Write("RODARIZA.DAT", bytes.substr(0, bytes.find("X999")) + "X999\r\n40000,A\r\n");
       },
       {{m, "heading 1", "outside -32768 to 32767: wordview stops at start with error 6"}}},
      {"settings one field short",
       [](const Package& p) {
         std::string bytes = p.dir().Read("INIT.DAT");
         // rfind takes the last field that begins this way, the eleventh, so erasing to the end of
         // the file leaves 10 of the 11.
         bytes.erase(bytes.rfind("(not used"));
         p.Write("INIT.DAT", bytes);
       },
       {{"INIT.DAT", "", "the data ends after 10 of its 11 fields: wordview stops at start"}}},
      {"information line too long",
       [](const Package& p) {
         std::string bytes = p.dir().Read("INIT.DAT");
         std::size_t at = bytes.find("wordview demo");
         // The new text replaces the line from "wordview demo" up to its CR LF, so the fields
         // after it keep their places. From column 2, 80 characters end in column 81, one too far.
         p.Write("INIT.DAT",
                 bytes.substr(0, at) + Chars(80) + bytes.substr(bytes.find("\r\n", at)));
       },
       {{"INIT.DAT", "field 10 (information line)", "80 characters from column 2 pass column 80"}}},

      // Messages that do not fit their place.
      {"menu title of 71",
       [](const Package& p) { p.SetMessage(22, Chars(71)); },
       {{m, "message 22 (title of the collection D menu)",
         "would start in column 0 and wordview stops with error 5"}}},
      {"centred title of 80",
       [](const Package& p) { p.SetMessage(9, Chars(80)); },
       {{m, "message 9 (title of the viewer and printing screens)",
         "80 characters, centred on row 1: 80 or more start off the screen"}}},
      {"centred notice of 79 fits", [](const Package& p) { p.SetMessage(3, Chars(79)); }, {}},
      {"prompt pushes the input position off two menus",
       [](const Package& p) { p.SetMessage(16, Chars(51)); },
       {{m, "message 16 (menu prompt)", "in the main menu the input position falls in column 81"},
        {m, "message 16 (menu prompt)",
         "in the collection R menu the input position falls in column 81"}}},
      {"item wider than its panel",
       [](const Package& p) { p.SetMessage(17, Chars(32)); },
       {{m, "message 17 (item 1 of the collection D menu)",
         "is 38 characters, wider than the panel, which the title makes room for 37"}}},
      {"item of 31 fits", [](const Package& p) { p.SetMessage(17, Chars(31)); }, {}},
      {"item past column 80",
       [](const Package& p) { p.SetMessage(41, Chars(52)); },
       {{m, "message 41 (item 4 of the collection R menu)",
         "written from column 26 with messages 13, 14 and its digit, its 58 characters pass"}}},
      {"frame line wider than a narrow menu",
       [](const Package& p) { p.SetMessage(11, Chars(34)); },
       {{m, "message 11 (line above each menu item)", "in the main menu is 34 characters"},
        {m, "message 11 (line above each menu item)", "in the collection R menu is 34"}}},
      {"invalid-choice message off the row",
       [](const Package& p) { p.SetMessage(37, Chars(52)); },
       {{m, "message 37 (main menu: invalid choice)",
         "written from column 27 on the message line of the main menu"}}},
      {"answer-too-long message off the viewer's row",
       [](const Package& p) { p.SetMessage(45, Chars(76)); },
       {{m, "message 45 (answer too long)", "written from column 3 on the message line"}}},
      {"range prompt typed over",
       [](const Package& p) { p.SetMessage(24, Chars(75)); },
       {{m, "message 24 (prompt for the last word)", "the answer is typed from column 3"}}},
      {"range prompt off the row",
       [](const Package& p) { p.SetMessage(23, Chars(77)); },
       {{m, "message 23 (prompt for the first word)", "its 79 characters pass column 80"}}},
      {"first-word label pushes the word off",
       [](const Package& p) { p.SetMessage(1, Chars(76)); },
       {{m, "message 1 (label of the first word)", "the first word would go to column 81"}}},
      {"printer message off the row",
       [](const Package& p) { p.SetMessage(28, Chars(62)); },
       {{m, "message 28 (printer error)", "written from column 18 on row 20"}}},
      {"printed header too long",
       [](const Package& p) { p.SetMessage(30, Chars(57)); },
       {{m, "message 30 (printed page header)", "57 characters: the printed page header"}}},
      {"printed header of 56 fits", [](const Package& p) { p.SetMessage(30, Chars(56)); }, {}},
      {"hint off the hint line",
       [](const Package& p) { p.SetMessage(15, Chars(77)); },
       {{m, "message 15 (hint after an empty range)",
         "written from column 3 on the hint line (between two blanks), its 79 characters pass"}}},
      {"hint of 76 fits", [](const Package& p) { p.SetMessage(15, Chars(76)); }, {}},
      {"first-word label of 75 fits", [](const Package& p) { p.SetMessage(1, Chars(75)); }, {}},
      {"heading wider than the screen",
       [](const Package& p) {
         // The indent and the text add up to 70 + 11 = 81, one more than the screen's 80 columns.
         p.ChangeMessages([](DataSource& s) { s.headings[1] = {70, Chars(11)}; });
       },
       {{m, "heading 2", "its indent and text make 81 characters, more than 80"}}},
      {"negative heading indent",
       [](const Package& p) {
         // Unlike 40000, an indent of -1 is in the range of a field, so the file builds and loads.
         // The stop comes only when the heading is shown, so the program has to choose item 2 of
         // the collection R menu to reach it.
         p.ChangeMessages([](DataSource& s) { s.headings[0] = {-1, "BAD"}; });
       },
       {{m, "heading 1",
         "its indent -1 is negative: wordview stops with error 5 (a screen position or an "
         "argument out of range) when item 2 of the collection R menu is chosen"}}},

      // Word files as the program loads them.
      {"empty line after the last entry",
       [](const Package& p) { p.Append("PWORDSDC.DAT", "\r\n"); },
       {{d, "after entry 184 (ZIP)", "an empty line after the last entry"}}},
      {"entry cut short",
       [](const Package& p) { p.Append("PWORDSRf.DAT", "4,3,1\r\n"); },
       {{r, "entry 4 (4)",
         "the file ends after 3 of the entry's 10 fields: wordview stops with "
         "error 62 (the file ends too early) when collection R is opened"}}},
      {"more entries than the word list takes",
       [](const Package& p) {
         std::string bytes;
         // The loop writes 32768 entries, one more than the word list takes. They all hold the
         // same word, yet only the limit is expected and no notes about repeated words.
         for (int i = 0; i < 32768; ++i) bytes += "W,1,1,0,0,0,0,0,0,0\r\n";
         p.Write("PWORDSDC.DAT", bytes);
       },
       {{d, "",
         "more than 32767 entries: wordview stops with error 6 (a number outside -32768 to "
         "32767)"}}},
      {"number out of range",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,3,40000,0,0,0,0,0,0,0"); },
       {{d, first, "field 3 lies outside -32768 to 32767: wordview stops with error 6"}}},

      // Entries as the program shows them.
      {"negative record number",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,3,-2,0,0,0,0,0,0,0"); },
       {{d, first, "record number -2 is negative: wordview stops with error 5"}}},
      {"line count 0 with a negative record",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,0,-1,0,0,0,0,0,0,0"); },
       {{d, first, "record number -1 is negative: wordview stops with error 5"}}},
      {"line count 0 shows every line of its records",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,0,1,0,0,0,0,0,0,0"); },
       {{d, first,
         "its line count 0 does not match the 3 lines its records hold: wordview shows 3"}}},
      {"negative number after the first 0 is never read",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,3,1,0,-2,0,0,0,0,0"); },
       {}},
      {"record beyond the text file",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,3,999,0,0,0,0,0,0,0"); },
       {{d, first, "record 999 lies beyond the end of DTEXT.DAT ("}}},
      {"entry taller than a screen page pages on",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,23,1,2,3,4,5,6,7,8"); },
       {}},
      {"line count beyond its records",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "@ SIGN,7,1,2,0,0,0,0,0,0"); },
       {{d, first, "its line count 7 does not match the 6 lines its records hold"}}},
      {"word too long for its line",
       [](const Package& p) {
         // One word breaks two limits, which gives a fault for its word line and a note for the 20
         // characters of an answer. A run of A's still sorts before ACCUMULATOR, so no note about
         // the order joins them.
         p.SetFirstLine("PWORDSDC.DAT", Chars(79, 'A') + ",3,1,0,0,0,0,0,0,0");
       },
       {{d, "entry 1 (" + Chars(79, 'A') + ")", "a word of 79 characters makes a word line"},
        {d, "entry 1 (" + Chars(79, 'A') + ")",
         "is longer than the 20 a range's answer takes: it cannot be typed", true}}},
      {"word no view shows",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "at sign,3,1,0,0,0,0,0,0,0"); },
       {{d, "entry 1 (at sign)",
         "browsing the whole collection and a range with an empty answer do not show the entry"},
        {d, "entry 2 (ACCUMULATOR)", "the word sorts before that of entry 1 (at sign)", true}}},
      // Words in the code page's letters (\x90 is É in code page 850, \x9A Ü) lie past the
      // end of browsing: one note for the collection, naming the first and counting them,
      // beside the findings of other entries.
      {"one word in the code page's letters",
       [](const Package& p) {
         // The literal is split after the escape because a hex escape takes in every hex digit
         // that follows. Unsplit, the C of CLAIR would become part of the character code.
         p.Append("PWORDSDC.DAT",
                  "\x90"
                  "CLAIR,1,1,0,0,0,0,0,0,0\r\n");
       },
       {{d,
         "entry 185 (\x90"
         "CLAIR)",
         "this word sorts after \"[\", where browsing ends: neither browsing the whole "
         "collection nor a range with an empty last word shows it; only a range with a typed "
         "last word and the printed listing do",
         true}}},
      {"words in the code page's letters beside a finding",
       [](const Package& p) {
         // Put in the first place, this word sorts after ACCUMULATOR, which accounts for the note
         // on entry 2. It is also the first of the three words beyond "[", so the collection's
         // note names it and counts 2 others.
         p.SetFirstLine("PWORDSDC.DAT",
                        "\x9A"
                        "BER,3,1,0,0,0,0,0,0,0");
         // A lower-case word also sorts beyond "[", but it is expected as a fault of its own and
         // is not counted in the note about the other words.
         p.Append("PWORDSDC.DAT", "at sign,1,1,0,0,0,0,0,0,0\r\n");
         p.Append("PWORDSDC.DAT",
                  "\x90"
                  "CLAIR,1,1,0,0,0,0,0,0,0\r\n");
         // The appended words rise in byte order after ZIP: "at sign", then the two that start
         // with \x90, C before T. They therefore draw no note about the order.
         p.Append("PWORDSDC.DAT",
                  "\x90"
                  "TAT,1,1,0,0,0,0,0,0,0\r\n");
       },
       {{d, "entry 185 (at sign)",
         "browsing the whole collection and a range with an empty answer do not show the entry"},
        {d,
         "entry 1 (\x9A"
         "BER)",
         "this word and 2 others sort after \"[\"", true},
        {d, "entry 2 (ACCUMULATOR)", "sorts before that of entry 1", true}}},
      // What a newcomer gets wrong without being told, as notes.
      {"words out of order",
       [](const Package& p) { p.SetFirstLine("PWORDSDC.DAT", "ZULU,3,1,0,0,0,0,0,0,0"); },
       {{d, "entry 2 (ACCUMULATOR)",
         "the word sorts before that of entry 1 (ZULU): a range shows its entries in the file's "
         "order",
         true}}},
      {"a word twice",
       [](const Package& p) { p.Append("PWORDSDC.DAT", "ZIP,1,1,0,0,0,0,0,0,0\r\n"); },
       {{d, "entry 185 (ZIP)", "the same word as entry 184 (ZIP): a range shows both entries",
         true}}},
      {"a word longer than a range's answer",
       [](const Package& p) {
         // The word sorts after ZIP, the last demo entry, so its length is the only thing to note.
         p.Append("PWORDSDC.DAT", "ZYMOTECHNOLOGICALNESSES,1,1,0,0,0,0,0,0,0\r\n");
       },
       {{d, "entry 185 (ZYMOTECHNOLOGICALNESSES)",
         "a word of 23 characters is longer than the 20 a range's answer takes", true}}},
      {"note 2 missing",
       [](const Package& p) {
         std::string bytes = p.dir().Read("PWORDSRf.DAT");
         // Adding 2 skips the CR LF in front of the entry, so just its one-character word "2" is
         // replaced. The entry keeps its numbers and its text, but no word "2" is left to find.
         p.Write("PWORDSRf.DAT", bytes.replace(bytes.find("\r\n2,") + 2, 1, "two"));
       },
       {{r, "", "no entry 2: item 2 of the collection R menu shows entry 1 (1) instead"}}},
      {"note under a heading covered by the prompt",
       [](const Package& p) {
         std::string bytes = p.dir().Read("PWORDSRf.DAT");
         std::size_t at = bytes.find("\r\n3,") + 2;
         // Everything from entry 3 on is replaced. Its eight records hold 8 * 3 = 24 lines, which
         // agrees with the line count, so the only finding is the last line on row 25.
         p.Write("PWORDSRf.DAT", bytes.substr(0, at) + "3,24,1,2,3,4,5,6,7,8\r\n");
       },
       {{r, "entry 3 (3)", "24 lines under a heading: the last one, on row 25, is covered"}}},
      // Files read as the program reads them: what it refuses, the checker reports with the
      // program's own code.
      {"a FIFO in place of the message file",
       [](const Package& p) { p.MakeFifo("RODARIZA.DAT"); },
       {{m, "", "RODARIZA.DAT is a FIFO, not a file: wordview stops at start with error 75"}}},
      {"a FIFO in place of a text file",
       [](const Package& p) { p.MakeFifo("DTEXT.DAT"); },
       {{"DTEXT.DAT", "",
         "DTEXT.DAT is a FIFO, not a file: wordview stops with error 75 (not a plain file where a "
         "file of the package belongs) when collection D is opened"}}},
      {"a directory in place of a word file found without regard to case",
       [](const Package& p) {
         p.Remove("PWORDSRf.DAT");
         // The directory differs from the removed file in the case of its name, so it must first
         // be found and then refused. Were it passed over, the finding would say "missing".
         std::filesystem::create_directory(p.dir().File("pwordsrf.dat"));
       },
       {{r, "", "pwordsrf.dat is a directory, not a file: wordview stops with error 75"}}},
      {"a word file larger than any data file",
       [](const Package& p) {
         // Growing the file to 17 MiB puts it over the 16 MiB limit. The demo entries are still at
         // its start, but the refusal is the only finding because the contents are not checked.
         std::filesystem::resize_file(p.dir().File("PWORDSDC.DAT"), 17 << 20);
       },
       {{d, "",
         "is larger than 16 MiB, more than any data file of a package: wordview stops with "
         "error 7"}}},
      {"a text file larger than its records can name is read only as far as they reach",
       [](const Package& p) { std::filesystem::resize_file(p.dir().File("DTEXT.DAT"), 40 << 20); },
       {}},
      {"word file names found without regard to case",
       [](const Package& p) {
         // The contents stay the same and only the name changes to lower case, so no finding is
         // expected.
         std::filesystem::rename(p.dir().File("PWORDSRf.DAT"), p.dir().File("pwordsrf.dat"));
       },
       {}},
  };
}

TEST(PackageCheckTest, EachBrokenPackageShowsExactlyWhatIsWrong) {
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    Package package;
    c.breakIt(package);
    std::vector<Finding> findings = CheckPackage(package.dir().path());
    // The whole report goes with each failure message, since a missing or extra finding shifts all
    // those after it.
    std::string all;
    for (const Finding& finding : findings) all += "\n  " + FormatFinding(finding);
    // The counts must agree before the loop reads c.findings[i]. A mismatch ends the whole test,
    // so the cases after this one are not run.
    ASSERT_EQ(findings.size(), c.findings.size()) << all;
    for (std::size_t i = 0; i < findings.size(); ++i) {
      EXPECT_EQ(findings[i].file, c.findings[i].file) << all;
      EXPECT_EQ(findings[i].where, c.findings[i].where) << all;
      // Only a part of the text is compared, so the rest of a finding can be reworded without a
      // change here.
      EXPECT_NE(findings[i].what.find(c.findings[i].phrase), std::string::npos) << all;
      EXPECT_EQ(findings[i].note, c.findings[i].note) << all;
    }
  }
}

// The codes the findings say wordview stops with ("wordview stops ... with error 5 ...").
std::set<int> CodesTheFindingsName(const std::vector<Finding>& findings) {
  // The part [^:]*? lets words such as "at start" stand before "with error" but does not cross a
  // colon, so a code from a later clause is not taken. "wordview stops at start with error 53
  // (...)" gives 53.
  static const std::regex kStop("wordview stops[^:]*? with error ([0-9]+)");
  std::set<int> codes;
  for (const Finding& finding : findings) {
    std::smatch match;
    // Notes are left out because they describe nothing that stops the program. The search takes
    // the first stop in a finding, so a text that named two would give one code.
    if (!finding.note && std::regex_search(finding.what, match, kStop)) {
      codes.insert(std::stoi(match.str(1)));
    }
  }
  return codes;
}

// The codes of the fatal reports wordview shows along each road through a package: start and
// browse the whole of collection D, ask for a range with empty answers, go to the main menu,
// and show each note of collection R. The program runs on the in-memory screen and keyboard
// with the package's directory as its files.
std::set<int> CodesTheProgramStopsWith(const std::string& directory) {
  struct Road {
    int request;
    std::vector<std::string> keys;
  };
  std::vector<std::string> pages(300, "x");  // past every page-full and end-of-list notice
  std::vector<Road> roads = {
      {0, {"2"}}, {0, {"1", "\r", "\r"}}, {0, {"4"}}, {3, {"1", "x", "2", "x", "3", "x"}}};
  // Only the first two roads browse and get the extra keys. They have to stay at the front of the
  // list, since the loop picks them by position.
  for (int i = 0; i < 2; ++i) roads[i].keys.insert(roads[i].keys.end(), pages.begin(), pages.end());
  std::set<int> codes;
  for (const Road& road : roads) {
    // Each road gets a new machine and a new program, so a stop on one does not end the others.
    // The directory is shared, so a file that wordview creates on one road is there for the next.
    MemoryMachine machine;
    DirectoryFiles files(directory);
    Platform platform = machine.WithFiles(files);
    SetRequest(machine, road.request, 0, 0);
    for (const std::string& key : road.keys) machine.keyboard.Type(key);
    Program program(platform);
    RunUntilScriptEnds(program);
    // A set keeps each code once however many roads meet it. A missing message file stops every
    // road at start, and the result is still just {53}.
    if (program.fatal.reported) codes.insert(program.fatal.reported->code());
  }
  return codes;
}

// The check against the program: every stop a finding names is one the program makes along
// its roads, and a package whose findings name none runs every road without a fatal report.
TEST(PackageCheckTest, TheProgramDoesWhatTheFindingsSay) {
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    Package package;
    c.breakIt(package);
    // The check has to run before the program, because wordview creates a missing text file and
    // the check would then find it there.
    const std::set<int> named = CodesTheFindingsName(CheckPackage(package.dir().path()));
    // Equality works both ways: a code that is named but not met on any road fails, and so does a
    // stop that no finding names. Codes are compared, not places, so two faults with the same code
    // are not told apart here.
    EXPECT_EQ(CodesTheProgramStopsWith(package.dir().path()), named);
  }
  // The unbroken demo must run every road without a fatal report. Otherwise the codes seen above
  // could come from the demo and not from what a case broke.
  EXPECT_EQ(CodesTheProgramStopsWith(kDemo), std::set<int>());
}

}  // namespace
}  // namespace wordview::tools
