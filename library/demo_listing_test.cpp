// The demo package's collection D printed by the print job to real destinations: the raw
// stream to a file, the same job as a PDF and as text, whose pages and words must match the
// stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "library/printing.h"
#include "library/word_list.h"
#include "platform/code_page.h"
#include "platform/cp437.h"
#include "platform/memory/memory_machine.h"
#include "platform/printer/printer_destination.h"
#include "shell/colour_scheme.h"
#include "shell/message_table.h"
#include "shell/program.h"
#include "testing/command_output.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

std::string DemoFile(const std::string& name, const std::string& package = "demo") {
  std::ifstream in(std::string(WORDVIEW_SOURCE_DIR) + "/examples/" + package + "/" + name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Prints collection D of the demo package to the destination, as item 3 of its menu does.
// Returns the program's word list for the checks.
WordList PrintDemoListing(const std::string& destination, const std::string& package = "demo",
                          int codePage = kDefaultCodePage) {
  std::string error;
  std::unique_ptr<PrinterPort> printer =
      OpenPrinterDestination(destination, error, {}, kPrinterNoProgressMs, codePage);
  EXPECT_NE(printer, nullptr) << error;
  MemoryMachine machine;
  for (const char* name : {"RODARIZA.DAT", "PWORDSDC.DAT", "DTEXT.DAT"}) {
    machine.files.files[name] = DemoFile(name, package);
  }
  Platform platform{machine.screen,   machine.keyboard, *printer,     machine.handOff,
                    machine.launcher, machine.clock,    machine.files};
  Program program(platform);
  MessageTableLoader(program);
  ColourDefaults(program);
  program.shell.requestCode = kCollectionDCode;
  program.words.wordFileName = kCollectionDWordFile;
  program.words.textFileName = kCollectionDTextFile;
  program.words.textLineWidth = kCollectionDLineWidth;
  LoadWordList(program);
  machine.keyboard.Type("\r");
  PrintList(program);
  WordList words;
  words.entryCount = program.words.entryCount;
  words.entryWord = program.words.entryWord;
  return words;
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(DemoListingTest, CollectionDPrintsToAFileAndToAPdfAlike) {
  TempDir dir;
  std::string prn = dir.File("PRINTER.PRN");
  std::string pdf = dir.File("glossary.pdf");
  WordList words = PrintDemoListing("file:" + prn);
  PrintDemoListing("pdf:" + pdf);
  ASSERT_GT(words.entryCount, 0);

  std::string stream = ReadFileBytes(prn);
  int pages = Count(stream, "              PAGE ");
  ASSERT_GT(pages, 1);
  EXPECT_EQ(Count(stream, "              PAGE " + std::to_string(pages) + " "), 1);
  for (int entry = 1; entry <= words.entryCount; ++entry) {
    EXPECT_EQ(Count(stream,
                    "\x1B"
                    "E\r\n" +
                        words.entryWord[entry] +
                        "\r\n\x1B"
                        "F"),
              1)
        << words.entryWord[entry];
  }

  std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos)
      << info;
  // Every word of the collection appears in the PDF's text, in the order of the list.
  std::string text = CommandOutput("pdftotext -layout -fixed 7.2 '" + pdf + "' -");
  std::size_t from = 0;
  for (int entry = 1; entry <= words.entryCount; ++entry) {
    std::size_t at = text.find(words.entryWord[entry], from);
    ASSERT_NE(at, std::string::npos) << words.entryWord[entry];
    from = at + words.entryWord[entry].size();
  }
  EXPECT_EQ(Count(text, "PAGE "), pages);
}

// The text: destination writes what the sheets say, in UTF-8 through the package's code page:
// a form feed after each sheet, each word on its line, no printer code left; a second job is
// appended to the first, and wordview-print --text of the captured stream writes the same.
TEST(DemoListingTest, CollectionDAsTextInItsPackagesCodePage) {
  struct Case {
    const char* package;
    int codePage;
    const char* line;  // a text line of the package's UTF-8 source, as the sheet shows it
  };
  const Case cases[] = {
      {"demo", 437,
       "\n  The commercial \"at\" character. Mail addresses use it to separate a user"},
      {"demo-850", 850,
       "\n  Galette fine de farine, de lait et d'oeufs, cuite \xC3\xA0 la po\xC3\xAAle. "
       "\xC3\x80 la"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    TempDir dir;
    std::string txt = dir.File("listing.txt");
    std::string prn = dir.File("PRINTER.PRN");
    WordList words = PrintDemoListing("text:" + txt, c.package, c.codePage);
    PrintDemoListing("file:" + prn, c.package, c.codePage);
    ASSERT_GT(words.entryCount, 0);
    std::string text = ReadFileBytes(txt);
    int pages = Count(ReadFileBytes(prn), "              PAGE ");
    EXPECT_EQ(Count(text, "\f"), pages);
    EXPECT_EQ(Count(text, "PAGE "), pages);
    std::string error;
    std::optional<CodePage> page = CodePage::Load(c.codePage, error);
    ASSERT_TRUE(page) << error;
    EXPECT_NE(text.find(c.line), std::string::npos) << c.line;
    std::size_t from = 0;
    for (int entry = 1; entry <= words.entryCount; ++entry) {
      std::string word;
      for (char code : words.entryWord[entry]) {
        AppendUtf8(word, page->Character(static_cast<std::uint8_t>(code)));
      }
      std::size_t at = text.find("\n" + word + "\n", from);
      ASSERT_NE(at, std::string::npos) << word;
      from = at + word.size();
    }
    for (char code : text) {
      if (static_cast<std::uint8_t>(code) < 32) {
        EXPECT_TRUE(code == '\n' || code == '\f') << static_cast<int>(code);
      }
    }
    std::string later = dir.File("later.txt");
    std::string command = std::string("'") + WORDVIEW_PRINT_TOOL + "' --text '" + later +
                          "' --code-page " + std::to_string(c.codePage) + " '" + prn + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadFileBytes(later), text);
    PrintDemoListing("text:" + txt, c.package, c.codePage);
    EXPECT_EQ(ReadFileBytes(txt), text + text);
  }
}

}  // namespace
}  // namespace wordview
