// Printing collection D of the demo package from wordview in a terminal, as a person does it:
// item 3 of the collection D menu, a key at the dialogue, and the listing in the destination
// of --printer, a raw printer file or a PDF.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/unix/command_output.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

const char* const kDemoFiles[] = {"RODARIZA.DAT", "INIT.DAT",     "PWORDSDC.DAT",
                                  "DTEXT.DAT",    "PWORDSRf.DAT", "RTEXT.DAT"};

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

  // Runs wordview, prints from the collection D menu and waits for the menu to come back.
  void PrintTo(const std::string& destination) {
    Session s(WORDVIEW_BINARY, {"--printer", destination}, directory_.path(),
              TerminalEnvironment(true));
    auto menuShown = [&] { return s.ScreenText().find("Print the glossary") != std::string::npos; };
    bool menu = s.WaitFor([&] { return menuShown() || s.exited(); }, 10s) && menuShown();
    ASSERT_TRUE(menu) << s.ScreenText();
    s.Send("3");
    ASSERT_TRUE(s.WaitForText("Press any key to start", 10s)) << s.ScreenText();
    EXPECT_EQ(s.RowText(16).substr(9, 51), "Make sure the printer is switched on and has paper.");
    s.Send("\r");
    ASSERT_TRUE(s.WaitFor(
        [&] { return s.ScreenText().find("Print the glossary") != std::string::npos; }, 30s))
        << s.ScreenText();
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
  PrintTo("pdf:glossary.pdf");
  int pages = Count(ReadFile(Path("PRINTER.PRN")), "              PAGE ");
  std::string info = CommandOutput("pdfinfo '" + Path("glossary.pdf") + "'");
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos)
      << info;
  std::string text = CommandOutput("pdftotext -layout -fixed 7.2 '" + Path("glossary.pdf") + "' -");
  EXPECT_EQ(Count(text, "PAGE "), pages);
  EXPECT_NE(text.find("@ SIGN"), std::string::npos);
  EXPECT_NE(text.find("ACCUMULATOR"), std::string::npos);
}

}  // namespace
}  // namespace wordview::e2e
