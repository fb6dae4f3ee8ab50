// Printing collection D of the demo package from a real terminal, as a person does it: the
// menu's item 3, a key at the dialogue, the menu again, then quitting. The listing goes to a
// file as the raw printer stream, and to a PDF of its pages.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/command_output.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr int kPageBreakLimit = 56;
constexpr int kHeaderLines = 4;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The standard output of a shell command.
std::size_t Occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// `text` with every run of blanks made one blank: the text extractor spreads the blanks of
// double-width print over several columns.
std::string Collapsed(const std::string& text) {
  std::string collapsed;
  for (char c : text) {
    if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
    collapsed += c;
  }
  return collapsed;
}

// The printed listing of `entries` page by page: the indices of the entries each page holds.
// A page takes its header's 4 lines, then per entry an empty line, the word and its text
// lines; an entry that would pass line 56 goes to the next page.
std::vector<std::vector<std::size_t>> PrintedPages(const std::vector<WordEntry>& entries) {
  std::vector<std::vector<std::size_t>> pages(1);
  int line = kHeaderLines;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    if (entries[e].lineCount + line + 1 > kPageBreakLimit) {
      pages.emplace_back();
      line = kHeaderLines;
    }
    pages.back().push_back(e);
    line += 2 + entries[e].lineCount;
  }
  return pages;
}

// The header of a printed page: the title in double width and bold, then the page number.
std::string PageHeader(const std::string& title, int page) {
  return "\x0e\x1b\x45" + title + "\x14" + std::string(14, ' ') + "PAGE " + std::to_string(page) +
         " \r\n\x12\x1b\x46\r\n\n\r\n";
}

// The whole stream of a print job of collection D, as the printer receives it.
std::string ExpectedListing(const std::vector<WordEntry>& entries, const TextFile& texts,
                            const std::string& title) {
  std::string stream = "\r\n";  // the test line
  auto pages = PrintedPages(entries);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    int line = kHeaderLines;
    stream += PageHeader(title, static_cast<int>(p + 1));
    for (std::size_t e : pages[p]) {
      stream += "\x1b\x45\r\n" + entries[e].word + "\r\n\x1b\x46";
      for (const std::string& text : texts.EntryLines(entries[e])) stream += "  " + text + "\r\n";
      line += 2 + entries[e].lineCount;
    }
    if (p + 1 < pages.size()) stream += std::string(65 - line, '\n') + "\r\n";
  }
  return stream;
}

class PrintingTest : public ::testing::Test {
 protected:
  // Runs wordview with `printer` as the destination and prints collection D once.
  void PrintCollectionD(const std::string& printer) {
    demo_.WriteHandOff(HandOffBlock(0, 0, 1));
    Session s(WORDVIEW_BINARY, {"--printer", printer, "--sibling", demo_.WriteSibling()},
              demo_.path(), TerminalEnvironment(true));
    auto menu = [&](int titleMessage) {
      return [&s, this, titleMessage] {
        return s.RowText(4).find(messages_[titleMessage]) != std::string::npos &&
               s.RowText(titleMessage == 36 ? 23 : 20).find(messages_[16]) != std::string::npos;
      };
    };
    ASSERT_TRUE(SendWhenReady(s, menu(22), "3")) << s.ScreenText();
    // The dialogue under the title: three lines from column 10, and any key starts the job.
    auto dialogueLine = [&](int row, int message) {
      return s.RowText(row).substr(9, messages_[message].size()) == messages_[message];
    };
    ASSERT_TRUE(s.WaitFor([&] { return dialogueLine(18, 6); })) << s.ScreenText();
    EXPECT_TRUE(dialogueLine(16, 4)) << s.ScreenText();
    EXPECT_TRUE(dialogueLine(17, 5)) << s.ScreenText();
    EXPECT_NE(s.RowText(1).find(messages_[9]), std::string::npos) << s.ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(s));
    s.Send(" ");
    ASSERT_TRUE(SendWhenReady(s, menu(22), "4")) << s.ScreenText();
    ASSERT_TRUE(SendWhenReady(s, menu(36), "5")) << s.ScreenText();
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_FALSE(demo_.SiblingSaw().has_value());
  }

  DemoCopy demo_;
  DemoMessages messages_ = LoadDemoMessages();
  std::vector<WordEntry> entries_ = LoadWordFile(demo_.File("PWORDSDC.DAT"));
  TextFile texts_{demo_.File("DTEXT.DAT"), 75};
};

TEST_F(PrintingTest, CollectionDPrintsToAFileAsThePrinterStream) {
  PrintCollectionD("file:OUT.PRN");
  std::string stream = ReadBytes(demo_.File("OUT.PRN"));
  ASSERT_FALSE(stream.empty()) << "nothing was printed";

  // The test line, then the header of page 1.
  const std::string& title = messages_[30];
  std::string start = "\r\n\x0e\x1b\x45" + title + "\x14" + std::string(14, ' ') + "PAGE 1 \r\n";
  EXPECT_EQ(stream.substr(0, start.size()), start);

  // Every word, emphasised on its own line, in the order of the word file.
  std::size_t at = 0;
  for (const WordEntry& entry : entries_) {
    std::size_t found = stream.find("\x1b\x45\r\n" + entry.word + "\r\n\x1b\x46", at);
    ASSERT_NE(found, std::string::npos) << entry.word << " is missing or out of order";
    at = found + 1;
  }

  // A header for every page the entries need.
  auto pages = PrintedPages(entries_);
  ASSERT_GE(pages.size(), 2u) << "the demo glossary should need more than one page";
  EXPECT_EQ(Occurrences(stream, "\x0e\x1b\x45" + title + "\x14"), pages.size());
  std::string lastHeader = PageHeader(title, static_cast<int>(pages.size()));
  EXPECT_NE(stream.find(lastHeader), std::string::npos);
  EXPECT_EQ(stream.find(PageHeader(title, static_cast<int>(pages.size()) + 1)), std::string::npos);

  // And byte for byte the listing of the whole collection.
  EXPECT_EQ(stream, ExpectedListing(entries_, texts_, title));
}

TEST_F(PrintingTest, CollectionDPrintsToAPdfOfItsPages) {
  PrintCollectionD("pdf:OUT.PDF");
  std::string path = demo_.File("OUT.PDF");
  ASSERT_EQ(ReadBytes(path).substr(0, 5), "%PDF-") << "no PDF was written";

  auto pages = PrintedPages(entries_);
  std::string info = CommandOutput("pdfinfo '" + path + "'");
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  std::istringstream lines(info);
  int pageCount = -1;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Pages:", 0) == 0) pageCount = std::stoi(line.substr(6));
  }
  EXPECT_EQ(pageCount, static_cast<int>(pages.size()));

  // Each page of text carries the title and its page number, and begins with its first word.
  std::string text = CommandOutput("pdftotext -layout '" + path + "' -");
  std::vector<std::string> pageTexts;
  std::size_t from = 0;
  for (std::size_t feed; (feed = text.find('\f', from)) != std::string::npos; from = feed + 1) {
    pageTexts.push_back(text.substr(from, feed - from));
  }
  ASSERT_EQ(pageTexts.size(), pages.size()) << text;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    std::string page = Collapsed(pageTexts[p]);
    std::size_t title = page.find(messages_[30]);
    std::size_t number = page.find("PAGE " + std::to_string(p + 1));
    std::size_t first = page.find(entries_[pages[p].front()].word);
    EXPECT_NE(title, std::string::npos) << page;
    EXPECT_NE(number, std::string::npos) << page;
    ASSERT_NE(first, std::string::npos) << page;
    EXPECT_LT(number, first);
  }
  EXPECT_NE(pageTexts[0].find(entries_[1].word), std::string::npos);
  EXPECT_NE(pageTexts.back().find(entries_.back().word), std::string::npos);
  // A text line in full, at the indent of two blanks under its word.
  std::string firstLine = "\n  " + texts_.EntryLines(entries_[0])[0];
  firstLine.erase(firstLine.find_last_not_of(' ') + 1);
  EXPECT_NE(pageTexts[0].find(entries_[0].word + firstLine), std::string::npos) << pageTexts[0];
}

}  // namespace
}  // namespace wordview::e2e
