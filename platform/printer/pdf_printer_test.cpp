#include "platform/printer/pdf_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/unix/command_output.h"
#include "platform/unix/temp_dir.h"

namespace wordview {
namespace {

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

// The pages of a PDF as text on the 10-to-the-inch grid, each as its lines.
std::vector<std::vector<std::string>> PagesAsText(const std::string& path) {
  std::string text = CommandOutput("pdftotext -layout -fixed 7.2 '" + path + "' -");
  std::vector<std::vector<std::string>> pages;
  std::size_t from = 0;
  for (std::size_t feed; (feed = text.find('\f', from)) != std::string::npos; from = feed + 1) {
    pages.push_back(Lines(text.substr(from, feed - from)));
  }
  return pages;
}

// The number of pages pdfinfo counts.
int PageCount(const std::string& path) {
  for (const std::string& line : Lines(CommandOutput("pdfinfo '" + path + "'"))) {
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  }
  return -1;
}

TEST(PdfPrinterTest, TheListingReadsBackAtItsPlaces) {
  TempDir dir;
  std::string path = dir.File("listing.pdf");
  PdfPrinter printer(path);
  printer.Write("\r\n" + Header("WORDS", 1) + Entry("APPLE", {"a fruit", "round"}) +
                Entry("BOX", {"a container"}));
  // Lines used on page 1: 4 for the header, 4 + 3 for the entries; then the page advance.
  printer.Write(std::string(65 - 11, '\n') + "\r\n" + Header("WORDS", 2) +
                Entry("CAT", {"an animal"}));
  EXPECT_EQ(ReadFileBytes(path), "<missing>") << "written before the job ended";
  printer.EndJob();

  EXPECT_EQ(PageCount(path), 2);
  EXPECT_NE(CommandOutput("pdfinfo '" + path + "'").find("612 x 792 pts"), std::string::npos);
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

TEST(PdfPrinterTest, EachJobReplacesTheFile) {
  TempDir dir;
  std::string path = dir.File("listing.pdf");
  PdfPrinter printer(path);
  printer.Write("\r\nFIRST" + std::string(70, '\n') + "MORE");
  printer.EndJob();
  EXPECT_EQ(PageCount(path), 2);
  printer.Write("\r\nSECOND");
  printer.EndJob();
  EXPECT_EQ(PageCount(path), 1);
  std::string text = CommandOutput("pdftotext -layout '" + path + "' -");
  EXPECT_NE(text.find("SECOND"), std::string::npos);
  EXPECT_EQ(text.find("FIRST"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(path + ".tmp"), "<missing>");
}

TEST(PdfPrinterTest, AFileThatCannotBeCreatedIsUnavailable) {
  TempDir dir;
  for (const std::string& path : {dir.File("no/such/listing.pdf"), dir.File("")}) {
    SCOPED_TRACE(path);
    PdfPrinter printer(path);
    try {
      printer.Write("\r\n");
      ADD_FAILURE() << "the write claimed success";
    } catch (const PrinterFailure& failure) {
      EXPECT_EQ(failure.condition(), PrinterCondition::kUnavailable);
    }
  }
}

}  // namespace
}  // namespace wordview
