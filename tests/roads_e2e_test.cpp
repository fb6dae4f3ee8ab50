// The roads a person takes through wordview with the demo package, in a real terminal: from
// the first menu through the views to the hand-off to the sibling program, quitting from the
// main menu, and the notes of collection R. Each run works on its own copy of the package.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr int kMenuTop = 2;
constexpr char kCtrlD[] = "\x04";
constexpr char kCtrlR[] = "\x12";

// The screen columns a UTF-8 text takes.
int Columns(const std::string& text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// What the screen shows from (row, column) over as many columns as `text` takes.
std::string Under(const Session& s, int row, int column, const std::string& text) {
  return ScreenText(s, row, column, Columns(text));
}

// Where a menu with this title stands: the panel is the title's length + 8 wide, centred.
int MenuLeft(const std::string& title) {
  int width = Columns(title) + 8;
  return (80 - width) / 2;
}

// The first column of a text centred on the screen, a half going to the right.
int CentredColumn(const std::string& text) {
  return (80 - Columns(text) + 1) / 2;
}

bool RowHas(const Session& s, int row, const std::string& text) {
  return s.RowText(row).find(text) != std::string::npos;
}

// The first non-blank column of `text` written from `column`, for a colour check that
// needs a visible glyph.
int FirstGlyphColumn(const std::string& text, int column) {
  auto at = text.find_first_not_of(std::string(" \0", 2));
  return column + static_cast<int>(at == std::string::npos ? 0 : at);
}

// One word line of a viewer page: the entry and the row of its word.
struct ShownEntry {
  const WordEntry* entry;
  int row;
};

// The pages the viewer shows for the words from `from` to `to`: a page holds whole entries
// from row 3 to row 23, each its word line and then its text lines.
std::vector<std::vector<ShownEntry>> ViewerPages(const std::vector<WordEntry>& entries,
                                                 const std::string& from, const std::string& to) {
  std::vector<std::vector<ShownEntry>> pages;
  int line = 0;
  for (const WordEntry& entry : entries) {
    if (entry.word < from || entry.word > to) continue;
    if (pages.empty() || entry.lineCount + line + 1 > 23) {
      pages.emplace_back();
      line = 2;  // below the title and the empty row
    }
    pages.back().push_back({&entry, ++line});
    line += entry.lineCount;
  }
  return pages;
}

class RoadTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> Start(std::uint8_t request, const std::vector<std::string>& extra = {}) {
    demo_.WriteHandOff(HandOffBlock(request, 0, 1));
    std::vector<std::string> args = {"--sibling", demo_.WriteSibling()};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<Session>(WORDVIEW_BINARY, args, demo_.path(),
                                     TerminalEnvironment(true));
  }

  // Whether the menu with this title and prompt row is on the screen.
  std::function<bool()> MenuShown(Session& s, int titleMessage, int itemCount) {
    const std::string& title = messages_[titleMessage];
    int left = MenuLeft(title);
    int promptRow = kMenuTop + 3 * itemCount + 6;
    return [&s, &title, left, promptRow, this] {
      return Under(s, kMenuTop + 2, left + 6, title) == title &&
             Under(s, promptRow, left + 8, messages_[16]) == messages_[16];
    };
  }

  // Checks a menu on the screen: the title and the first item in the panel, the colours of
  // the screen, the panel and the title.
  void ExpectMenu(const Session& s, int titleMessage, int firstItemMessage, Rgb background,
                  Rgb panel) {
    const std::string& title = messages_[titleMessage];
    int left = MenuLeft(title);
    SCOPED_TRACE(title);
    EXPECT_EQ(Under(s, kMenuTop + 2, left + 6, title), title) << s.ScreenText();
    CellView titleCell = s.Cell(kMenuTop + 2, left + 6);
    EXPECT_EQ(titleCell.foreground, vga::kYellow);
    EXPECT_EQ(titleCell.background, panel);
    std::string item = messages_[13] + "1" + messages_[14] + messages_[firstItemMessage];
    EXPECT_EQ(Under(s, kMenuTop + 5, left + 6, item), item);
    EXPECT_EQ(s.Cell(kMenuTop + 5, left + 10).foreground, vga::kBrightWhite);
    EXPECT_EQ(s.Cell(kMenuTop + 1, left + 2).background, panel);
    EXPECT_EQ(s.Cell(1, 1).background, background);
    EXPECT_EQ(s.Cell(25, 80).background, background);
  }

  // The hand-off block as prepared, with the result code in byte 0 and, unless negative, the
  // background colour in byte 6.
  std::vector<int> Expected(int result, int background) const {
    auto block = HandOffBlock(0, 0, 1);
    std::vector<int> bytes(block.begin(), block.end());
    bytes[0] = result;
    if (background >= 0) bytes[6] = background;
    return bytes;
  }

  DemoCopy demo_;
  DemoMessages messages_ = LoadDemoMessages();
};

TEST_F(RoadTest, FromTheFirstMenuThroughARangeToTheHandOff) {
  auto session = Start(0);
  Session& s = *session;
  ASSERT_TRUE(s.WaitFor(MenuShown(s, 22, 4))) << s.ScreenText();
  ExpectMenu(s, 22, 17, vga::kBlue, vga::kRed);
  EXPECT_EQ(demo_.ReadHandOff()[0], 0) << "the request is taken out of the block at start";

  // Item 1 asks for the range: a first word in small letters, then Enter alone for the end.
  ASSERT_TRUE(SendWhenReady(s, MenuShown(s, 22, 4), "1")) << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(
      s, [&] { return RowHas(s, 20, messages_[23]); }, "u\r"))
      << s.ScreenText();
  int answerColumn = Columns(messages_[1]) + 5;
  ASSERT_TRUE(SendWhenReady(
      s, [&] { return RowHas(s, 22, messages_[24]) && ScreenText(s, 21, answerColumn, 2) == "U "; },
      "\r"))
      << s.ScreenText();

  std::vector<WordEntry> words = LoadWordFile(demo_.File("PWORDSDC.DAT"));
  TextFile texts(demo_.File("DTEXT.DAT"), 75);
  auto pages = ViewerPages(words, "U", "[");
  ASSERT_GE(pages.size(), 2u) << "the demo range should take more than one page";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    bool last = p + 1 == pages.size();
    const std::string& notice = messages_[last ? 3 : 2];
    std::string firstWord = " " + pages[p][0].entry->word + " ";
    ASSERT_TRUE(s.WaitFor([&] {
      return Under(s, 3, 1, firstWord) == firstWord && RowHas(s, 25, notice);
    })) << s.ScreenText();

    const std::string& title = messages_[9];
    EXPECT_EQ(Under(s, 1, CentredColumn(title), title), title);
    EXPECT_EQ(s.Cell(1, CentredColumn(title)).foreground, vga::kLightGreen);
    int noticeColumn = CentredColumn(notice);
    EXPECT_EQ(Under(s, 25, noticeColumn, notice), notice);
    // The end notice is highlighted (yellow on the screen's blue), the page-full notice not.
    EXPECT_EQ(s.Cell(25, noticeColumn).foreground, last ? vga::kYellow : vga::kBrightWhite);
    EXPECT_EQ(s.Cell(25, noticeColumn).background, vga::kBlue);

    int lastRow = 2;
    for (const ShownEntry& shown : pages[p]) {
      SCOPED_TRACE(shown.entry->word);
      std::string wordLine = " " + shown.entry->word + " ";
      EXPECT_EQ(Under(s, shown.row, 1, wordLine), wordLine);
      // The word line is yellow on red, the text lines bright white on the blue screen.
      EXPECT_EQ(s.Cell(shown.row, 2).foreground, vga::kYellow);
      EXPECT_EQ(s.Cell(shown.row, 2).background, vga::kRed);
      std::vector<std::string> lines = texts.EntryLines(*shown.entry);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        int row = shown.row + 1 + static_cast<int>(i);
        EXPECT_EQ(ScreenText(s, row, 3, 75), lines[i]) << "row " << row;
        CellView glyph = s.Cell(row, FirstGlyphColumn(lines[i], 3));
        EXPECT_EQ(glyph.foreground, vga::kBrightWhite);
        EXPECT_EQ(glyph.background, vga::kBlue);
      }
      lastRow = shown.row + static_cast<int>(lines.size());
    }
    for (int row = lastRow + 1; row <= 24; ++row) {
      EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << "row " << row;
    }
    ASSERT_TRUE(WaitUntilReadingKey(s));
    s.Send(" ");
  }

  // Back in the menu, Ctrl+R leaves for the next program with result code 4.
  ASSERT_TRUE(SendWhenReady(s, MenuShown(s, 22, 4), kCtrlR)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  std::optional<std::vector<int>> saw = demo_.SiblingSaw();
  ASSERT_TRUE(saw.has_value()) << "the sibling did not run";
  EXPECT_EQ(*saw, Expected(4, 1));
  // The screen keeps the menu the user left, where it was.
  EXPECT_TRUE(MenuShown(s, 22, 4)()) << "the screen moved on leaving:\n" << s.ScreenText();
  ExpectSameTerminalSettings(s.initialSettings(), s.CurrentSettings());
}

TEST_F(RoadTest, QuittingFromTheMainMenuSaysGoodbyeAndHandsNothingOn) {
  // The last screen kept, as on the PC (the shell's own screen given back is tested beside
  // the alternate screen).
  auto session = Start(0, {"--keep-screen"});
  Session& s = *session;
  ASSERT_TRUE(SendWhenReady(s, MenuShown(s, 22, 4), "4")) << s.ScreenText();
  ASSERT_TRUE(s.WaitFor(MenuShown(s, 36, 5))) << s.ScreenText();
  ExpectMenu(s, 36, 31, vga::kRed, vga::kBlack);
  ASSERT_TRUE(SendWhenReady(s, MenuShown(s, 36, 5), "5"));
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);

  // The farewell, bright white on the main menu's red, alone on the cleared screen.
  const std::string& farewell = messages_[10];
  EXPECT_EQ(Under(s, 1, 1, farewell), farewell) << s.ScreenText();
  if (Under(s, 1, 1, farewell) == farewell) {  // the colours of its glyphs, where they are
    EXPECT_EQ(s.Cell(1, 1).foreground, vga::kBrightWhite);
    EXPECT_EQ(s.Cell(1, 1).background, vga::kRed);
  }
  EXPECT_EQ(ScreenText(s, 1, Columns(farewell) + 1, 80), std::string(80 - Columns(farewell), ' '));
  for (int row = 2; row <= 25; ++row) {
    EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << "row " << row;
  }
  EXPECT_EQ(s.Cell(13, 40).background, vga::kRed);
  // The shell's prompt comes below the farewell.
  EXPECT_EQ(s.Cursor().row, 2);
  EXPECT_EQ(s.Cursor().column, 1);

  EXPECT_FALSE(demo_.SiblingSaw().has_value()) << "quitting ran the sibling";
  auto block = demo_.ReadHandOff();
  EXPECT_EQ(std::vector<int>(block.begin(), block.end()), Expected(0, -1));
  ExpectSameTerminalSettings(s.initialSettings(), s.CurrentSettings());
}

TEST_F(RoadTest, TheNotesOfCollectionRAndLeavingWithCtrlD) {
  auto session = Start(3);
  Session& s = *session;
  ASSERT_TRUE(s.WaitFor(MenuShown(s, 43, 4))) << s.ScreenText();
  ExpectMenu(s, 43, 38, vga::kBlack, vga::kBlue);
  ASSERT_TRUE(SendWhenReady(s, MenuShown(s, 43, 4), "2"));

  // Item 2 shows the entry of word 2 under the first heading, with the closing prompt.
  std::vector<WordEntry> words = LoadWordFile(demo_.File("PWORDSRf.DAT"));
  auto note = std::find_if(words.begin(), words.end(), [](auto& e) { return e.word == "2"; });
  ASSERT_NE(note, words.end());
  std::vector<std::string> lines = TextFile(demo_.File("RTEXT.DAT"), 78).EntryLines(*note);
  const DemoMessages::Heading& heading = messages_.headings[0];
  std::string headingLine = std::string(heading.indent, ' ') + heading.text;
  const std::string& closing = messages_[44];
  ASSERT_TRUE(s.WaitFor([&] {
    return Under(s, 1, 1, headingLine) == headingLine && Under(s, 25, 4, closing) == closing;
  })) << s.ScreenText();
  EXPECT_EQ(s.Cell(1, heading.indent + 1).foreground, vga::kLightGreen);
  EXPECT_EQ(s.Cell(1, heading.indent + 1).background, vga::kBlack);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int row = 2 + static_cast<int>(i);
    EXPECT_EQ(ScreenText(s, row, 1, 80), lines[i] + "  ") << "row " << row;
  }
  for (int row = 2 + static_cast<int>(lines.size()); row <= 24; ++row) {
    EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << "row " << row;
  }
  // The closing prompt in the prompt colours: yellow on the black screen.
  EXPECT_EQ(s.Cell(25, 4).foreground, vga::kYellow);
  EXPECT_EQ(s.Cell(25, 4).background, vga::kBlack);

  // A key brings the menu back; Ctrl+D there leaves with result code 6 and black.
  ASSERT_TRUE(WaitUntilReadingKey(s));
  s.Send(" ");
  ASSERT_TRUE(SendWhenReady(s, MenuShown(s, 43, 4), kCtrlD)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  std::optional<std::vector<int>> saw = demo_.SiblingSaw();
  ASSERT_TRUE(saw.has_value()) << "the sibling did not run";
  EXPECT_EQ(*saw, Expected(6, 0));
  EXPECT_TRUE(MenuShown(s, 43, 4)()) << "the screen moved on leaving:\n" << s.ScreenText();
  ExpectSameTerminalSettings(s.initialSettings(), s.CurrentSettings());
}

}  // namespace
}  // namespace wordview::e2e
