// export, import, find and show, run as the command runs them, on real files.
#include "tools/exchange_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "library/word_file_writer.h"
#include "shell/field_writer.h"
#include "testing/temp_dir.h"
#include "testing/test_case_names.h"
#include "tools/code_page_text.h"
#include "tools/collection_files.h"
#include "tools/data_command.h"
#include "tools/tool_run.h"

namespace wordview::tools {
namespace {

namespace fs = std::filesystem;

const std::string kSource = WORDVIEW_SOURCE_DIR;

ToolRun RunData(const std::vector<std::string>& args) {
  return RunCommand(RunDataCommand, args);
}

// A copy of a package directory's files (not its sources) in `dir`.
void CopyPackage(const std::string& from, const TempDir& dir) {
  for (const auto& item : fs::directory_iterator(from)) {
    if (item.is_regular_file()) fs::copy_file(item.path(), dir.File(item.path().filename()));
  }
}

// Writes the files a source builds into `dir`; the test fails when it cannot be built.
void BuildInto(const TempDir& dir, const std::string& source, int codePage) {
  dir.Write("source.txt", source);
  ToolRun run = RunData(
      {"build", "--code-page", std::to_string(codePage), dir.File("source.txt"), dir.path()});
  ASSERT_EQ(run.code, 0) << run.err;
  fs::remove(dir.File("source.txt"));
}

// The bytes of every file in a directory, by name.
std::map<std::string, std::string> FilesOf(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::directory_iterator(dir.path())) {
    files[item.path().filename()] = ReadFileBytes(item.path().string());
  }
  return files;
}

// A package of random entries in every character a code page can store, built as `build`
// builds it: the words begin with a capital and sort in order, the lines are of any width up
// to the collection's with blanks anywhere but at the end.
DataSource RandomCollection(char letter, const CodePage& page, unsigned seed, int entries) {
  std::mt19937 random(seed);
  std::vector<char> characters;
  for (int code = 1; code < 256; ++code) {
    char32_t c = page.Character(static_cast<std::uint8_t>(code));
    if (c != U'\uFFFD' && page.CodeOf(c) == code) characters.push_back(static_cast<char>(code));
  }
  auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  DataSource source;
  source.collection = letter;
  int width = LayoutOf(letter).lineWidth;
  std::vector<std::string> words;
  // Collection R shows items 1 to 3 by the entries whose word is their digit.
  if (letter == 'R') words = {"1", "2", "3"};
  while (static_cast<int>(words.size()) < entries) {
    std::string word(1, static_cast<char>('A' + pick(26)));
    for (std::size_t n = pick(12); n > 0; --n) word += characters[pick(characters.size())];
    if (EncodeStringField(word).error.empty()) words.push_back(word);
  }
  std::sort(words.begin(), words.end());
  for (const std::string& word : words) {
    SourceEntry& entry = source.entries.emplace_back();
    entry.word = word;
    for (std::size_t lines = 1 + pick(letter == 'R' ? 21 : 24); lines > 0; --lines) {
      std::string line;
      for (std::size_t n = pick(static_cast<std::size_t>(width) + 1); n > 0; --n) {
        line += characters[pick(characters.size())];
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      entry.lines.push_back(line);
    }
  }
  return source;
}

// Export, then import into a copy: the package's files come back byte for byte, in every
// format, for both demo packages and for random packages in every code page.
struct RoundTripPackage {
  std::string name;
  std::string directory;  // a demo package, or empty for a random one
  int codePage;
  char collection;
  unsigned seed = 0;
};

std::vector<RoundTripPackage> RoundTripPackages() {
  std::vector<RoundTripPackage> packages = {
      {"demo_D", kSource + "/examples/demo", 437, 'D'},
      {"demo_R", kSource + "/examples/demo", 437, 'R'},
      {"demo_850_D", kSource + "/examples/demo-850", 850, 'D'},
      {"demo_850_R", kSource + "/examples/demo-850", 850, 'R'},
  };
  for (const SupportedCodePage& page : SupportedCodePages()) {
    for (char letter : {'D', 'R'}) {
      packages.push_back({"random_" + std::to_string(page.number) + "_" + letter, "", page.number,
                          letter, static_cast<unsigned>(page.number * 2 + (letter == 'R'))});
    }
  }
  return packages;
}

class RoundTripTest : public testing::TestWithParam<RoundTripPackage> {};

TEST_P(RoundTripTest, ExportThenImportGivesTheSameFiles) {
  const RoundTripPackage& c = GetParam();
  TempDir original;
  if (!c.directory.empty()) {
    CopyPackage(c.directory, original);
  } else {
    std::string error;
    std::optional<CodePage> page = CodePage::Load(c.codePage, error);
    ASSERT_TRUE(page) << error;
    BuiltCollection built = BuildCollection(RandomCollection(c.collection, *page, c.seed, 60));
    ASSERT_EQ(built.errors, std::vector<std::string>());
    original.Write(LayoutOf(c.collection).wordFileName, built.files.wordFile);
    original.Write(LayoutOf(c.collection).textFileName, built.files.textFile);
  }
  const std::string codePage = std::to_string(c.codePage);
  const std::string collection(1, c.collection);
  for (const char* format : {"tsv", "csv", "json"}) {
    TempDir copy;
    CopyPackage(original.path(), copy);
    const std::string file = copy.File(std::string("out.") + format);
    ToolRun out = RunData({"export", "--code-page", codePage, "--collection", collection,
                           "--output", file, copy.path()});
    ASSERT_EQ(out.code, 0) << format << ": " << out.err;
    // The copy's files are replaced by what the import builds.
    fs::remove(copy.File(LayoutOf(c.collection).wordFileName));
    fs::remove(copy.File(LayoutOf(c.collection).textFileName));
    ToolRun in =
        RunData({"import", "--code-page", codePage, "--collection", collection, file, copy.path()});
    ASSERT_EQ(in.code, 0) << format << ": " << in.err;
    fs::remove(file);
    EXPECT_EQ(FilesOf(copy), FilesOf(original)) << format;
  }
}

INSTANTIATE_TEST_SUITE_P(Packages, RoundTripTest, testing::ValuesIn(RoundTripPackages()),
                         [](const auto& package) { return package.param.name; });

TEST(ExportTest, WritesEachFormat) {
  TempDir dir;
  BuildInto(dir,
            "collection D\n= ABACUS\n| A frame, with \"beads\".\n|\n|   Indented.\n= BEAD\n"
            "| Small.\n",
            437);
  struct Case {
    const char* format;
    std::string text;
  } cases[] = {
      {"tsv",
       "word\ttext\nABACUS\t\"A frame, with \"\"beads\"\".\n\n  Indented.\"\nBEAD\tSmall.\n"},
      {"csv",
       "word,text\r\nABACUS,\"A frame, with \"\"beads\"\".\n\n  Indented.\"\r\nBEAD,Small.\r\n"},
      {"json",
       "{\n  \"collection\": \"D\",\n  \"codePage\": 437,\n  \"entries\": [\n"
       "    {\"word\": \"ABACUS\", \"lines\": [\"A frame, with \\\"beads\\\".\", \"\", "
       "\"  Indented.\"]},\n"
       "    {\"word\": \"BEAD\", \"lines\": [\"Small.\"]}\n  ]\n}\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunData({"export", "--format", c.format, dir.path()});
    EXPECT_EQ(run.code, 0) << c.format << ": " << run.err;
    EXPECT_EQ(run.out, c.text) << c.format;
  }
}

// An entry that no view reaches (its word begins with a small letter) is exported all the
// same: the files say what the package holds, not only what the screens show.
TEST(ExportTest, TakesEntriesTheViewsCannotReach) {
  TempDir dir;
  std::string text(kTextRecordLength, ' ');
  text.replace(0, 5, "Hello");
  dir.Write("PWORDSDC.DAT", WordFileLine("lower", 1, {1, 0, 0, 0, 0, 0, 0, 0}));
  dir.Write("DTEXT.DAT", text);
  ToolRun run = RunData({"export", dir.path()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "word\ttext\nlower\tHello\n");
}

// The page quotes the texts as HTML text, so that no text of a package becomes markup.
TEST(ExportTest, ThePageEscapesMarkup) {
  TempDir dir;
  BuildInto(dir, "collection D\n= A<B & \"C\">\n| <script>alert(1)</script>\n", 437);
  ToolRun run = RunData({"export", "--format", "html", dir.path()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("<h2>A&lt;B &amp; &quot;C&quot;&gt;</h2>"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(run.out.find("<script>alert"), std::string::npos);
  // Without the package's messages the page is named by its collection.
  EXPECT_NE(run.out.find("<title>Collection D</title>"), std::string::npos);
}

// The page takes its title from the title of the collection's menu.
TEST(ExportTest, ThePageIsNamedByTheMenuTitle) {
  for (const auto& [collection, title] :
       {std::pair<std::string, std::string>{"D", "Glossary of computing and typography"},
        {"R", "Notes on using the demo package"}}) {
    ToolRun run = RunData(
        {"export", "--format", "html", "--collection", collection, kSource + "/examples/demo"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("<title>" + title + "</title>"), std::string::npos) << collection;
    EXPECT_NE(run.out.find("<h1>" + title + "</h1>"), std::string::npos) << collection;
  }
}

// An export reaches standard output past the terminal filter, so it must carry no control
// code of its own: every byte a text file can hold comes out as a printable character in
// every code page, and only the formats' tabs and line ends are controls.
TEST(ExportTest, NoByteOfAPackageBecomesAControlCode) {
  TempDir dir;
  std::string text;
  for (int record = 0; record < kMaxTextRefs; ++record) {
    std::string bytes(kTextRecordLength, ' ');
    for (int i = 0; i < 3 * kCollectionDLineWidth; ++i) {
      bytes[static_cast<std::size_t>(i)] = static_cast<char>((record * 225 + i) % 255 + 1);
    }
    text += bytes;
  }
  dir.Write("PWORDSDC.DAT", WordFileLine("ALL", 24, {1, 2, 3, 4, 5, 6, 7, 8}));
  dir.Write("DTEXT.DAT", text);
  for (const SupportedCodePage& page : SupportedCodePages()) {
    for (const char* format : {"tsv", "csv", "json", "html"}) {
      ToolRun run = RunData(
          {"export", "--code-page", std::to_string(page.number), "--format", format, dir.path()});
      ASSERT_EQ(run.code, 0) << run.err;
      std::u32string characters;
      ASSERT_TRUE(DecodeUtf8Text(run.out, characters)) << page.number << " " << format;
      for (char32_t c : characters) {
        bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        EXPECT_FALSE(control && c != '\t' && c != '\n' && c != '\r')
            << page.number << " " << format << ": U+" << std::hex << static_cast<int>(c);
      }
    }
  }
}

// The format comes from --format, else from the output's name, else TSV.
TEST(ExportTest, GuessesTheFormatFromTheOutputsName) {
  TempDir dir;
  BuildInto(dir, "collection D\n= A\n| x\n", 437);
  for (const auto& [name, start] : {std::pair<std::string, std::string>{"a.csv", "word,text\r\n"},
                                    {"a.JSON", "{\n"},
                                    {"a.html", "<!DOCTYPE html>"},
                                    {"a.txt", "word\ttext\n"}}) {
    ASSERT_EQ(RunData({"export", "--output", dir.File(name), dir.path()}).code, 0);
    EXPECT_EQ(dir.Read(name).substr(0, start.size()), start) << name;
  }
}

// Hostile and broken inputs: each refused with its place and the reason, exit 1, and the
// package's files left as they were.
struct BadInputCase {
  const char* name;
  std::string file;  // its name picks the format
  std::string content;
  std::string error;  // the whole of standard error, after "FILE: "
  int codePage = 437;
};

std::string ManyEntries(int count) {
  std::string table = "word\ttext\n";
  for (int i = 0; i < count; ++i) {
    table += "W" + std::to_string(100000 + i) + "\tx\n";
  }
  return table;
}

std::string ManyJsonEntries(int count) {
  std::string json = "{\"collection\": \"D\", \"entries\": [\n";
  for (int i = 0; i < count; ++i) {
    json += std::string(i == 0 ? "" : ",\n") + "    {\"word\": \"W" + std::to_string(100000 + i) +
            "\", \"lines\": [\"x\"]}";
  }
  return json + "\n]}\n";
}

const BadInputCase kBadInputs[] = {
    {"unclosed_quote", "in.csv", "word,text\r\nA,\"never closed\r\n",
     "line 2, column 3: the quoted field begun here has no closing quote\n"},
    {"stray_quote", "in.csv", "word,text\nA,say \"hi\"\n",
     "line 2, column 7: a double quote inside a field that does not begin with one (quote the "
     "field and double the quote)\n"},
    {"missing_column", "in.tsv", "word\ttext\nA\tx\nB\n",
     "line 3: a record holds two fields (word<TAB>text), this one 1\n"},
    {"extra_column", "in.csv", "word,text\nA,x,y\n",
     "line 2: a record holds two fields (word,text), this one 3\n"},
    {"no_header", "in.tsv", "A\tx\n",
     "line 1: the first record must be the header word<TAB>text\n"},
    {"invalid_utf8_in_a_line", "in.tsv", "word\ttext\nA\tgood\nB\t\"one\ntw\xC3o\"\n",
     "line 4, column 1: the text is not valid UTF-8\n"},
    {"invalid_utf8_in_json", "in.json",
     "{\"collection\": \"D\", \"entries\": [{\"word\": \"A\xFF\", \"lines\": [\"x\"]}]}",
     "line 1, column 42: syntax error while parsing value - invalid string: ill-formed UTF-8 "
     "byte\n"},
    {"json_syntax_error", "in.json",
     "{\n  \"collection\": \"D\",\n  \"entries\": [\n    {\"word\" \"A\"}\n",
     "line 4, column 13: syntax error while parsing object separator - unexpected string "
     "literal; expected ':'\n"},
    {"json_wrong_type", "in.json",
     "{\"collection\": \"D\", \"entries\": [\n  {\"word\": \"A\", \"lines\": \"x\"}]}",
     "line 2, column 26: \"lines\" is an array of strings, not a string\n"},
    {"json_number_as_line", "in.json",
     "{\"collection\": \"D\", \"entries\": [{\"word\": \"A\", \"lines\": [\"x\", 7]}]}",
     "line 1, column 62: each of \"lines\" is a string, not a number\n"},
    {"json_unknown_member", "in.json", "{\"collection\": \"D\", \"words\": []}",
     "line 1, column 21: unknown member \"words\" (the members are \"collection\", \"codePage\", "
     "\"entries\")\n"},
    {"json_missing_lines", "in.json", "{\"collection\": \"D\", \"entries\": [{\"word\": \"A\"}]}",
     "line 1, column 33: the entry has no \"lines\"\n"},
    {"json_other_collection", "in.json", "{\"collection\": \"R\", \"entries\": []}",
     "line 1, column 16: the entries are of collection R; give --collection R to import them "
     "there\n"},
    {"json_other_code_page", "in.json",
     "{\"collection\": \"D\",\n \"codePage\": 850, \"entries\": []}",
     "line 2, column 14: the entries are of code page 850, the package is read in code page 437 "
     "(give --code-page 850)\n"},
    {"json_not_an_object", "in.json", "[1]",
     "line 1, column 1: the document is an object, not an array\n"},
    {"too_wide_line", "in.tsv", "word\ttext\nA\t\"fine\n" + std::string(76, 'x') + "\"\n",
     "line 3, column 1: a line of 76 characters; the lines of collection D hold 75\n"},
    {"character_the_code_page_lacks", "in.tsv", "word\ttext\nЩУКА\tрыба\n",
     "line 2, column 1: the word: character U+0429 has no place in code page 437\nFILE: "
     "line 2, column 10: character U+0440 has no place in code page 437\n"},
    {"empty_word", "in.csv", "word,text\n,x\n",
     "line 2, column 1: an empty word, which no view can look up\n"},
    {"word_no_field_carries", "in.csv", "word,text\n\"\"\"A, B\",x\n",
     "line 2, column 1: the word needs double quotes (for a comma, a line end or blanks at an "
     "end) but holds one\n"},
    {"too_many_lines", "in.json",
     "{\"collection\": \"D\", \"entries\": [{\"word\": \"A\", \"lines\": "
     "[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\",\"14\","
     "\"15\",\"16\",\"17\",\"18\",\"19\",\"20\",\"21\",\"22\",\"23\",\"24\",\"25\"]}]}",
     "line 1, column 168: more than the 24 lines an entry holds\n"},
    {"too_many_lines_in_a_table", "in.csv", "word,text\nA,\"" + std::string(24, '\n') + "x\"\n",
     "line 26, column 1: more than the 24 lines an entry holds\n"},
    {"more_entries_than_the_word_list_takes", "in.tsv", ManyEntries(32768),
     "line 32769: more than the 32767 entries the program's word list takes\n"},
    {"more_entries_than_the_word_list_takes_in_json", "in.json", ManyJsonEntries(32768),
     "line 32769, column 5: more than the 32767 entries the program's word list takes\n"},
    {"a_word_the_views_cannot_reach", "in.tsv", "word\ttext\nlower\tx\n",
     "line 2: entry 1 (lower): the word does not begin with a capital letter or @: browsing the "
     "whole collection and a range with an empty answer do not show the entry on the screen; "
     "the printed listing has it\n"},
};

class ImportRefusalTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(ImportRefusalTest, RefusesAndChangesNothing) {
  const BadInputCase& c = GetParam();
  TempDir package, input;
  CopyPackage(kSource + "/examples/demo", package);
  const std::map<std::string, std::string> before = FilesOf(package);
  input.Write(c.file, c.content);
  ToolRun run = RunData(
      {"import", "--code-page", std::to_string(c.codePage), input.File(c.file), package.path()});
  EXPECT_EQ(run.code, 1);
  // Every line of the report names the file.
  std::string expected = c.error;
  for (std::size_t at; (at = expected.find("FILE")) != std::string::npos;) {
    expected.replace(at, 4, input.File(c.file));
  }
  EXPECT_EQ(run.err, input.File(c.file) + ": " + expected);
  EXPECT_EQ(FilesOf(package), before);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ImportRefusalTest, testing::ValuesIn(kBadInputs),
                         test_cases::CaseName);

// What stands where the input belongs, and an input too large for any collection: refused
// before it is read (a FIFO without a writer would otherwise wait for ever).
TEST(ImportRefusalTest, RefusesWhatIsNotAFileOfBoundedSize) {
  TempDir package, input;
  CopyPackage(kSource + "/examples/demo", package);
  const std::map<std::string, std::string> before = FilesOf(package);
  ASSERT_EQ(mkfifo(input.File("fifo.tsv").c_str(), 0600), 0);
  fs::create_directory(input.File("dir.tsv"));
  input.Write("huge.tsv", "");
  ASSERT_EQ(truncate(input.File("huge.tsv").c_str(), off_t{1} << 30), 0);  // 1 GiB, sparse
  struct Case {
    std::string file;
    std::string error;
  } cases[] = {
      {"fifo.tsv", "wordview-data: " + input.File("fifo.tsv") + " is a FIFO, not a file\n"},
      {"dir.tsv", "wordview-data: " + input.File("dir.tsv") + " is a directory, not a file\n"},
      {"huge.tsv", "wordview-data: " + input.File("huge.tsv") +
                       " is larger than 64 MiB, more than any data file of a package\n"},
      {"none.tsv",
       "wordview-data: cannot read " + input.File("none.tsv") + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunData({"import", input.File(c.file), package.path()});
    EXPECT_EQ(run.code, 1) << c.file;
    EXPECT_EQ(run.err, c.error);
  }
  EXPECT_EQ(FilesOf(package), before);
}

TEST(ImportTest, NamesTheFormatWhenTheNameDoesNot) {
  TempDir dir;
  dir.Write("entries.txt", "word,text\nA,x\n");
  ToolRun guess = RunData({"import", dir.File("entries.txt"), dir.path()});
  EXPECT_EQ(guess.code, 2);
  EXPECT_EQ(guess.err, "wordview-data: import: cannot tell the format of " +
                           dir.File("entries.txt") +
                           " from its name; give --format tsv, csv or json (try 'wordview-data "
                           "--help')\n");
  ToolRun given = RunData({"import", "--format=csv", dir.File("entries.txt"), dir.path()});
  EXPECT_EQ(given.code, 0) << given.err;
  EXPECT_EQ(RunData({"dump", "D", dir.path()}).out, "collection D\n\n= A\n| x\n");
}

// What check tells only in a note (words out of order) is told at the input's line, and the
// files are written all the same, as build does.
TEST(ImportTest, NotesWordsOutOfOrderAtTheirLine) {
  TempDir dir;
  dir.Write("in.csv", "word,text\nZEBRA,x\n\"APPLE\",\"one\ntwo\"\n");
  ToolRun run = RunData({"import", dir.File("in.csv"), dir.path()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.rfind("note: " + dir.File("in.csv") +
                              ": line 3: entry 2 (APPLE): the word sorts before that of entry 1 "
                              "(ZEBRA)",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(RunData({"dump", "D", dir.path()}).out,
            "collection D\n\n= ZEBRA\n| x\n\n= APPLE\n| one\n| two\n");
}

// A package whose files carry other names (copied from DOS media) keeps them.
TEST(ImportTest, ReplacesTheFilesUnderTheNamesTheyHave) {
  TempDir dir;
  dir.Write("pwordsdc.dat", "OLD,1,1,0,0,0,0,0,0,0\r\n");
  dir.Write("dtext.dat", std::string(256, ' '));
  dir.Write("in.tsv", "word\ttext\nNEW\tline\n");
  ASSERT_EQ(RunData({"import", dir.File("in.tsv"), dir.path()}).code, 0);
  EXPECT_FALSE(dir.Exists("PWORDSDC.DAT"));
  EXPECT_EQ(dir.Read("pwordsdc.dat"), "NEW,1,1,0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(dir.Read("dtext.dat"), "line" + std::string(252, ' '));
}

// find prints every line holding the pattern, as grep does, and answers as grep does.
struct FindCase {
  const char* name;
  std::vector<std::string> args;  // before the package's directory
  std::string out;
  int code;
};

const FindCase kFindCases[] = {
    {"folds_case_and_accents",
     {"find", "--code-page", "850", "brulee"},
     "CRÈME BRÛLÉE:0:CRÈME BRÛLÉE\n",
     0},
    {"in_the_text",
     {"find", "--code-page", "850", "chalumeau"},
     "CRÈME BRÛLÉE:2:sucre que l'on caramélise au fer ou au chalumeau juste avant de servir.\n",
     0},
    {"exact_keeps_accents", {"find", "--code-page", "850", "--exact", "brulee"}, "", 1},
    {"word_only", {"find", "--code-page", "850", "--word-only", "CRÈME"}, "CRÈME BRÛLÉE\n", 0},
    {"json",
     {"find", "--code-page", "850", "--json", "chalumeau"},
     "[\n  {\"word\": \"CRÈME BRÛLÉE\", \"line\": 2, \"text\": \"sucre que l'on caramélise au fer "
     "ou au chalumeau juste avant de servir.\"}\n]\n",
     0},
    {"json_none", {"find", "--code-page", "850", "--json", "zzzz"}, "[]\n", 1},
    {"nothing_found", {"find", "--code-page", "850", "xylophone"}, "", 1},
};

class FindTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTest, PrintsTheMatchingLines) {
  const FindCase& c = GetParam();
  std::vector<std::string> args = c.args;
  args.push_back(kSource + "/examples/demo-850");
  ToolRun run = RunData(args);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.code, c.code) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTest, testing::ValuesIn(kFindCases), test_cases::CaseName);

TEST(FindTest, FoldsCyrillicInAPackageOfCodePage866) {
  TempDir dir;
  BuildInto(dir, "collection D\n= ЩУКА\n| Хищная рыба пресных вод.\n= ОКУНЬ\n| Тоже рыба.\n", 866);
  ToolRun run = RunData({"find", "--code-page", "866", "щука", dir.path()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "ЩУКА:0:ЩУКА\n");
  ToolRun lines = RunData({"find", "--code-page", "866", "РЫБА", dir.path()});
  EXPECT_EQ(lines.out, "ЩУКА:1:Хищная рыба пресных вод.\nОКУНЬ:1:Тоже рыба.\n");
}

// A text file of more records than find holds at a time: the lines of the first and of the
// last entries are found, in the order of the word file.
TEST(FindTest, FindsLinesAllThroughALargeTextFile) {
  TempDir dir;
  std::string source = "collection D\n";
  for (int i = 1; i <= 600; ++i) {
    char entry[80];
    std::snprintf(entry, sizeof entry, "= W%04d\n| entry %d, a line of its own\n", i, i);
    source += entry;
  }
  BuildInto(dir, source, 437);
  ToolRun run = RunData({"find", "Y 1,", dir.path()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "W0001:1:entry 1, a line of its own\n");
  ToolRun last = RunData({"find", "entry 600,", dir.path()});
  EXPECT_EQ(last.out, "W0600:1:entry 600, a line of its own\n");
  ToolRun many = RunData({"find", "99, a", dir.path()});
  EXPECT_EQ(many.out,
            "W0099:1:entry 99, a line of its own\nW0199:1:entry 199, a line of its own\n"
            "W0299:1:entry 299, a line of its own\nW0399:1:entry 399, a line of its own\n"
            "W0499:1:entry 499, a line of its own\nW0599:1:entry 599, a line of its own\n");
}

// A text file that cannot be read is trouble, even when only the words are searched.
TEST(FindTest, ATextFileThatIsNotAFileIsTrouble) {
  TempDir dir;
  CopyPackage(kSource + "/examples/demo-850", dir);
  fs::remove(dir.File("DTEXT.DAT"));
  ASSERT_EQ(mkfifo(dir.File("DTEXT.DAT").c_str(), 0600), 0);
  for (const char* option : {"--word-only", "--exact"}) {
    ToolRun run = RunData({"find", option, "CR", dir.path()});
    EXPECT_EQ(run.code, 2) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_NE(run.err.find("DTEXT.DAT is a FIFO, not a file"), std::string::npos) << run.err;
  }
}

TEST(FindTest, TroubleIsExitTwo) {
  TempDir empty;
  EXPECT_EQ(RunData({"find", "x", empty.path()}).code, 2);
  EXPECT_EQ(RunData({"find", "", kSource + "/examples/demo"}).code, 2);
  EXPECT_EQ(RunData({"find", "--bogus", "x"}).code, 2);
}

TEST(ShowTest, PrintsOneEntry) {
  const std::string demo = kSource + "/examples/demo-850";
  const std::string entry =
      "CRÈME BRÛLÉE\nCrème à la vanille cuite doucement au four, refroidie, puis couverte de\n"
      "sucre que l'on caramélise au fer ou au chalumeau juste avant de servir.\n";
  for (const char* word : {"CRÈME BRÛLÉE", "creme brulee"}) {
    ToolRun run = RunData({"show", "--code-page", "850", word, demo});
    EXPECT_EQ(run.code, 0) << word << ": " << run.err;
    EXPECT_EQ(run.out, entry) << word;
  }
  ToolRun none = RunData({"show", "--code-page", "850", "CRÈME", demo});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err, "wordview-data: no entry of collection D is CRÈME\n");
}

// The package's code page comes from --code-page, else from WORDVIEW_CODE_PAGE, else 437.
TEST(CodePageVariableTest, GivesTheDefaultThatTheOptionOverrides) {
  const std::string demo = kSource + "/examples/demo-850";
  struct Case {
    const char* variable;
    std::vector<std::string> args;
    std::string out;
    int code;
  } cases[] = {
      {"850", {"find", "--word-only", "brûlée", demo}, "CRÈME BRÛLÉE\n", 0},
      {nullptr, {"find", "--word-only", "brûlée", demo}, "", 1},
      {"437", {"find", "--code-page", "850", "--word-only", "brûlée", demo}, "CRÈME BRÛLÉE\n", 0},
      {"12", {"find", "x", demo}, "", 2},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    int code = RunDataCommandWithVariable(c.args, out, err, out, c.variable);
    EXPECT_EQ(out.str(), c.out) << (c.variable ? c.variable : "unset");
    EXPECT_EQ(code, c.code) << err.str();
  }
}

}  // namespace
}  // namespace wordview::tools
