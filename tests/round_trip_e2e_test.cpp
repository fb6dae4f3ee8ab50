// The round trip through the demo's sibling: wordview leaves for RORAZUZU, which starts
// wordview again, and the routing the user chose on the command line (here --printer) is
// still in force there. The sibling's own screen keeps every line within 80 columns.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr char kCtrlR[] = "\x12";

// wordview told on its command line to print to CHOSEN.PRN; the sibling finds the build's own
// wordview to start again through WORDVIEW_BUILD_DIR.
class SiblingRoundTripTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> Start() {
    demo_.WriteHandOff(HandOffBlock(0, 0, 1));
    std::vector<std::string> environment = TerminalEnvironment(true);
    environment.push_back("WORDVIEW_BUILD_DIR=" WORDVIEW_BUILD_DIR);
    return std::make_unique<Session>(WORDVIEW_BINARY,
                                     std::vector<std::string>{"--printer", "file:CHOSEN.PRN"},
                                     demo_.path(), environment);
  }

  // Whether the menu with the title `titleMessage` shows, with its choice line below it.
  std::function<bool()> Menu(const Session& s, int titleMessage) const {
    return [&s, this, titleMessage] {
      return s.RowText(4).find(messages_[titleMessage]) != std::string::npos &&
             s.RowText(titleMessage == 36 ? 23 : 20).find(messages_[16]) != std::string::npos;
    };
  }

  // Prints collection D from the glossary menu (item 3) and ends the dialogue with a key.
  void PrintCollectionD(Session& s) const {
    ASSERT_TRUE(SendWhenReady(s, Menu(s, 22), "3")) << s.ScreenText();
    ASSERT_TRUE(s.WaitFor([&] { return s.RowText(18).find(messages_[6]) != std::string::npos; }))
        << s.ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(s));
    s.Send(" ");
  }

  DemoCopy demo_;
  DemoMessages messages_ = LoadDemoMessages();
};

TEST_F(SiblingRoundTripTest, APrinterChoiceSurvivesTheRoundTripThroughTheSibling) {
  auto s = Start();

  // Leave for the sibling, the demo's own RORAZUZU.
  ASSERT_TRUE(SendWhenReady(*s, Menu(*s, 22), kCtrlR)) << s->ScreenText();
  ASSERT_TRUE(s->WaitForText("Your choice:", 10s)) << s->ScreenText();
  EXPECT_TRUE(s->WaitForText("result code        4: back to the package")) << s->ScreenText();
  for (int row = 1; row <= 25; ++row) {
    // A line of more than 79 columns would reach the last column and wrap.
    EXPECT_EQ(s->RowText(row).back(), ' ') << "row " << row << " runs to the edge:\n"
                                           << s->ScreenText();
  }

  // Back into wordview with request 0, and print collection D there.
  s->Send("0\r");
  ASSERT_NO_FATAL_FAILURE(PrintCollectionD(*s));
  ASSERT_TRUE(SendWhenReady(*s, Menu(*s, 22), "4")) << s->ScreenText();
  ASSERT_TRUE(SendWhenReady(*s, Menu(*s, 36), "5")) << s->ScreenText();
  ASSERT_TRUE(s->WaitForExit(10s)) << s->ScreenText();
  EXPECT_EQ(s->ExitCode(), 0);

  // The listing went where the first wordview was told, not to the default.
  EXPECT_GT(std::filesystem::file_size(demo_.File("CHOSEN.PRN")), 1000u);
  EXPECT_FALSE(std::filesystem::exists(demo_.File("PRINTER.PRN")));
}

// Where the listing went stays in sight: the sibling clears the screen wordview said it on,
// and shows the line again on its own.
TEST_F(SiblingRoundTripTest, TheSiblingShowsWhereTheListingWent) {
  auto s = Start();
  ASSERT_NO_FATAL_FAILURE(PrintCollectionD(*s));
  ASSERT_TRUE(SendWhenReady(*s, Menu(*s, 22), kCtrlR)) << s->ScreenText();
  ASSERT_TRUE(s->WaitForText("Your choice:", 10s)) << s->ScreenText();
  EXPECT_TRUE(s->WaitForText("wordview printed:")) << s->ScreenText();
  EXPECT_TRUE(s->WaitForText("1 print job appended to")) << s->ScreenText();
  EXPECT_NE(s->ScreenText().find("CHOSEN.PRN"), std::string::npos) << s->ScreenText();
  s->Send("q\r");
  ASSERT_TRUE(s->WaitForExit(10s)) << s->ScreenText();
}

}  // namespace
}  // namespace wordview::e2e
