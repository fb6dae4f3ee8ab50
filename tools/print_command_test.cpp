#include "tools/print_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "testing/command_output.h"
#include "testing/temp_dir.h"
#include "tools/paper_size.h"
#include "tools/pdf_writer.h"
#include "tools/tool_run.h"

namespace wordview::tools {
namespace {

// The width of a column on a letter page, which pdftotext needs to put text back on the grid:
// the 66 lines shrunk to leave 0.3 in above and below.
constexpr char kColumnWidth[] = "6.807";

ToolRun Print(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = RunPrintCommand(args, in, out, err);
  return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The header, word block and text lines of a listing page, as the print job sends them.
std::string Header(const std::string& title, int page) {
  return "\x0E\x1B"
         "E" +
         title +
         "\x14"
         "              PAGE " +
         std::to_string(page) +
         " \r\n\x12\x1B"
         "F\r\n\n\r\n";
}
std::string Entry(const std::string& word, const std::vector<std::string>& lines) {
  std::string bytes =
      "\x1B"
      "E\r\n" +
      word +
      "\r\n\x1B"
      "F";
  for (const std::string& line : lines) bytes += "  " + line + "\r\n";
  return bytes;
}

// Where a text stands in the text of a page: its line and column, or -1, -1.
std::pair<int, int> Place(const std::vector<std::string>& page, const std::string& what) {
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (auto at = page[i].find(what); at != std::string::npos) {
      return {static_cast<int>(i), static_cast<int>(at)};
    }
  }
  return {-1, -1};
}

// The pages of a PDF as text on its column grid, each as its lines.
std::vector<std::vector<std::string>> PagesAsText(const std::string& path) {
  std::string text =
      CommandOutput(std::string("pdftotext -layout -fixed ") + kColumnWidth + " '" + path + "' -");
  std::vector<std::vector<std::string>> pages;
  std::size_t from = 0;
  for (std::size_t feed; (feed = text.find('\f', from)) != std::string::npos; from = feed + 1) {
    pages.push_back(Lines(text.substr(from, feed - from)));
  }
  return pages;
}

// A field of pdfinfo ("Pages", "Title", "Page size").
std::string Info(const std::string& path, const std::string& field) {
  for (const std::string& line : Lines(CommandOutput("pdfinfo '" + path + "'"))) {
    if (line.rfind(field + ":", 0) == 0) {
      std::string value = line.substr(field.size() + 1);
      return value.substr(value.find_first_not_of(' '));
    }
  }
  return "<none>";
}

TEST(PrintCommandTest, UsageErrorsExitWithTwo) {
  const std::vector<std::string> cases[] = {
      {},
      {"listing.prn"},
      {"--pdf"},
      {"--pdf", "a.pdf", "--title"},
      {"--pdf", "a.pdf", "--colour"},
      {"--pdf", "a.pdf", "one.prn", "two.prn"},
      {"--pdf", "a.pdf", "--code-page", "1252"},
      {"--pdf", "a.pdf", "--code-page"},
      {"--text"},
      {"--pdf", "a.pdf", "--text", "a.txt"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ToolRun run = Print(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err.rfind("wordview-print: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.err.ends_with(" (try 'wordview-print --help')\n")) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(Print({"--pdf", "a.pdf", "-x"}).err,
            "wordview-print: unknown option '-x' (try 'wordview-print --help')\n");
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(Print({help}).code, 0);
    EXPECT_EQ(Print({help}).out.rfind("Usage: wordview-print", 0), 0u);
  }
  EXPECT_EQ(Print({"--version"}).out.rfind("wordview-print ", 0), 0u);
}

TEST(PrintCommandTest, TheListingReadsBackAtItsPlacesInsideThePrintableArea) {
  TempDir dir;
  std::string path = dir.File("listing.pdf");
  std::string stream = "\r\n" + Header("WORDS", 1) + Entry("APPLE", {"a fruit", "round"}) +
                       Entry("BOX", {"a container"});
  // Lines used on page 1: 4 for the header, 4 + 3 for the entries; then the page advance.
  stream += std::string(65 - 11, '\n') + "\r\n" + Header("WORDS", 2) + Entry("CAT", {"an animal"});
  ToolRun run = Print({"--pdf", path, "--paper", "letter"}, stream);
  ASSERT_EQ(run.code, 0) << run.err;

  EXPECT_EQ(Info(path, "Pages"), "2");
  EXPECT_EQ(Info(path, "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(Info(path, "Title"), "listing");
  std::vector<std::vector<std::string>> pages = PagesAsText(path);
  ASSERT_EQ(pages.size(), 2u);
  // pdftotext leaves out the empty lines above the first text of a page, so lines are
  // counted from the header (sheet line 2).
  struct Expected {
    std::size_t page;
    const char* text;
    int line;    // sheet lines below the header
    int column;  // columns right of the word
  };
  const Expected expected[] = {
      {0, "PAGE 1", 0, 24}, {0, "APPLE", 5, 0}, {0, "a fruit", 6, 2},
      {0, "round", 7, 2},   {0, "BOX", 9, 0},   {0, "a container", 10, 2},
      {1, "PAGE 2", 0, 24}, {1, "CAT", 5, 0},   {1, "an animal", 6, 2},
  };
  int wordColumn = Place(pages[0], "APPLE").second;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    auto [line, column] = Place(pages[e.page], e.text);
    ASSERT_GE(line, 0);
    EXPECT_EQ(line - Place(pages[e.page], "PAGE").first, e.line);
    // The double-width title may round its half cells either way.
    EXPECT_NEAR(column - wordColumn, e.column, e.column == 24 ? 1 : 0);
  }
  EXPECT_NE(pages[0][0].find("WORDS"), std::string::npos);
}

// On every paper the sheet keeps its 66 lines and 80 columns on one page, every glyph (a
// whole 80-column line, accents and tails, the last line of a sheet included) at least a
// quarter of an inch inside the paper's edges, and at its natural size (10 to the inch)
// where that fits.
TEST(PrintCommandTest, EachPaperHoldsTheWholeSheetInsideItsEdges) {
  struct Case {
    const char* paper;
    std::string size;  // as pdfinfo reads it
    double width;
    double height;
    bool naturalWidth;  // the 80 columns at 10 to the inch
  };
  const Case cases[] = {
      {"a4", "595.276 x 841.89 pts (A4)", 595.276, 841.89, false},
      {"letter", "612 x 792 pts (letter)", 612, 792, false},
      {"legal", "612 x 1008 pts", 612, 1008, true},
      {"a5", "419.528 x 595.276 pts", 419.528, 595.276, false},
      {"A3", "841.89 x 1190.55 pts (A3)", 841.89, 1190.55, true},
  };
  // A full first line of accented capitals, a full line of tails, and the last line.
  std::string full = "\r\n" + std::string(80, '\x90') + "\r\n" + std::string(80, 'g') +
                     std::string(62, '\n') +
                     "\r\x0E\x1B"
                     "EBOTTOM";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    TempDir dir;
    std::string path = dir.File("sheet.pdf");
    ToolRun run = Print({"--pdf", path, "--paper", c.paper}, full);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Info(path, "Page size"), c.size);
    EXPECT_EQ(Info(path, "Pages"), "1");
    std::string boxes = CommandOutput("pdftotext -bbox '" + path + "' -");
    int words = 0;
    double widest = 0;
    for (std::size_t at = boxes.find("<word "); at != std::string::npos;
         at = boxes.find("<word ", at + 1), ++words) {
      double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
      ASSERT_EQ(std::sscanf(boxes.c_str() + at,
                            "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin,
                            &yMin, &xMax, &yMax),
                4)
          << boxes.substr(at, 100);
      EXPECT_GE(xMin, 18.0);
      EXPECT_GE(yMin, 18.0);
      EXPECT_LE(xMax, c.width - 18.0);
      EXPECT_LE(yMax, c.height - 18.0);
      widest = std::max(widest, xMax - xMin);
    }
    EXPECT_EQ(words, 3);
    // 80 glyphs of 0.602 em at 11.5 points span 79 columns and a glyph.
    double natural = 79 * 7.2 + 0.602 * 11.5;
    if (c.naturalWidth) {
      EXPECT_NEAR(widest, natural, 0.5);
    } else {
      EXPECT_LT(widest, natural - 0.5);
    }
  }
}

// The paper is --paper, else WORDVIEW_PAPER, else the system's as libpaper finds it
// (PAPERSIZE here); a name libpaper does not know is refused, naming where it came from.
TEST(PaperSizeTest, TheOptionThenTheVariableThenTheSystem) {
  struct Case {
    std::optional<std::string> option;
    const char* variable;  // WORDVIEW_PAPER, or null
    const char* system;    // PAPERSIZE
    std::string paper;     // chosen, or the start of the error
  };
  const Case cases[] = {
      {"a5", "legal", "a4", "a5"},
      {"LETTER", nullptr, "a4", "letter"},
      {std::nullopt, "legal", "a4", "legal"},
      {std::nullopt, "", "a4", "a4"},
      {std::nullopt, nullptr, "letter", "letter"},
      {"lettre", nullptr, "a4", "paper 'lettre' is not a size libpaper knows (a4, "},
      {std::nullopt, "folio2", "a4", "WORDVIEW_PAPER 'folio2' is not a size libpaper knows"},
      {std::nullopt, nullptr, "b99", "the system's paper 'b99' is not a size libpaper knows"},
  };
  const char* saved = std::getenv("PAPERSIZE");
  std::string before = saved != nullptr ? saved : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    setenv("PAPERSIZE", c.system, 1);
    std::string error;
    std::optional<PaperSize> paper = ChoosePaper(
        c.option,
        [&](const char* name) {
          return std::string(name) == "WORDVIEW_PAPER" ? c.variable : nullptr;
        },
        error);
    if (paper) {
      EXPECT_EQ(paper->name, c.paper);
    } else {
      EXPECT_EQ(error.rfind(c.paper, 0), 0u) << error;
    }
  }
  saved != nullptr ? setenv("PAPERSIZE", before.c_str(), 1) : unsetenv("PAPERSIZE");
  std::optional<PaperSize> a4 = FindPaper("a4");
  ASSERT_TRUE(a4);
  EXPECT_NEAR(a4->width, 595.276, 0.01);
  EXPECT_NEAR(a4->height, 841.89, 0.01);
}

// The printed codes are drawn in the chosen code page: the same bytes read as French in 850,
// with Cyrillic letters (И, Е) in 866, and with a box piece in 437.
TEST(PrintCommandTest, ThePdfShowsThePrintedTextsInTheChosenCodePage) {
  struct Case {
    std::vector<std::string> codePage;
    std::string word;  // as pdftotext reads it back
    std::string text;
  };
  const Case cases[] = {
      {{"--code-page", "850"}, "CR\xC3\x8APE", "cr\xC3\xAApe \xC3\xA0 la po\xC3\xAAle"},
      {{"--code-page=866"}, "CR\xE2\x95\xA5PE", "cr\xD0\x98pe \xD0\x95 la po\xD0\x98le"},
      {{}, "CR\xE2\x95\xA5PE", "cr\xC3\xAApe \xC3\xA0 la po\xC3\xAAle"},
  };
  // "CRÊPE" and "crêpe à la poêle" in code page 850.
  std::string stream =
      "\r\n" + Header("GLOSSAIRE", 1) + Entry("CR\xD2PE", {"cr\x88pe \x85 la po\x88le"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TempDir dir;
    std::vector<std::string> args = {"--pdf", dir.File("listing.pdf"), "--paper", "letter"};
    args.insert(args.end(), c.codePage.begin(), c.codePage.end());
    ToolRun run = Print(args, stream);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::vector<std::string>> pages = PagesAsText(dir.File("listing.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GE(Place(pages[0], c.word).first, 0) << testing::PrintToString(pages[0]);
    EXPECT_GE(Place(pages[0], c.text).first, 0) << testing::PrintToString(pages[0]);
  }
}

TEST(PrintCommandTest, ReadsANamedStreamAndReplacesTheFileOnlyWhenWhole) {
  TempDir dir;
  std::string path = dir.File("listing.pdf");
  dir.Write("first.prn", "\r\nFIRST" + std::string(70, '\n') + "MORE");
  ASSERT_EQ(Print({"--pdf", path, dir.File("first.prn")}).code, 0);
  EXPECT_EQ(Info(path, "Pages"), "2");
  EXPECT_EQ(Info(path, "Title"), "first");
  ASSERT_EQ(Print({"--pdf", path, "--title", "Glossary", "-"}, "\r\nSECOND").code, 0);
  EXPECT_EQ(Info(path, "Pages"), "1");
  EXPECT_EQ(Info(path, "Title"), "Glossary");
  // A file of the user's that looks like a temporary one is never touched.
  dir.Write(".listing.pdf.tmp", "mine");
  // A stream that is missing, and one whose reads fail part of the way (the memory of the
  // process that reads it, a plain file that cannot be read from its start).
  const std::pair<std::string, std::string> failures[] = {
      {dir.File("no-such.prn"), "No such file or directory"},
      {"/proc/self/mem", "Input/output error"},
  };
  for (const auto& [stream, reason] : failures) {
    SCOPED_TRACE(stream);
    ToolRun failed = Print({"--pdf", path, stream});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err, "wordview-print: cannot read " + stream + ": " + reason + "\n");
    EXPECT_EQ(Info(path, "Pages"), "1") << "a failed run leaves the old PDF";
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".listing.pdf.tmp", "first.prn", "listing.pdf"}));
  EXPECT_EQ(dir.Read(".listing.pdf.tmp"), "mine");
}

// The pdf: destination's tool dies with its wordview (a signal ends both): killed while it
// draws, it leaves no file in the target's directory, neither the PDF nor one of its own.
TEST(PrintCommandTest, KilledWhileDrawingItLeavesNothingBehind) {
  TempDir dir;
  std::string page = "\r\n";
  for (int line = 0; line < 65; ++line) page += std::string(79, 'W') + "\r\n";
  std::string stream;
  for (int sheet = 0; sheet < 3000; ++sheet) stream += page;  // some seconds of drawing
  std::string error;
  std::optional<CodePage> codePage = CodePage::Load(kDefaultCodePage, error);
  ASSERT_TRUE(codePage) << error;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PdfTarget target(dir.File("listing.pdf"));
    target.Write(stream, "listing", *codePage, error);
    _exit(0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the drawing ended before it could be killed";
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PrintCommandTest, APdfThatCannotBeCreatedExitsWithFour) {
  TempDir dir;
  // A FIFO stands for any node that is not a file (a device such as /dev/null): the PDF
  // would replace it.
  ASSERT_EQ(::mkfifo(dir.File("fifo.pdf").c_str(), 0644), 0);
  for (const std::string& path :
       {dir.File("no/such/listing.pdf"), dir.path(), dir.File("fifo.pdf")}) {
    SCOPED_TRACE(path);
    ToolRun run = Print({"--pdf", path}, "\r\n");
    EXPECT_EQ(run.code, 4);
    EXPECT_EQ(run.err.rfind("wordview-print: ", 0), 0u) << run.err;
  }
  struct stat status {};
  ASSERT_EQ(::lstat(dir.File("fifo.pdf").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was replaced";
}

}  // namespace
}  // namespace wordview::tools
