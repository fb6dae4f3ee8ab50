// The second demo package, a French glossary in code page 850, in a terminal: its menu and a
// page of the viewer with their accented words, in a UTF-8 and in a Latin-1 locale,
// characters typed at a prompt arriving as the package's bytes, and its printed listing: a
// PDF in the package's letters, a raw printer stream the same in every code page.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menus/menu_blocks.h"
#include "shell/message_numbers.h"
#include "testing/command_output.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr char kPackage[] = "demo-850";
// The messages the runs wait for, by the program's own names for them.
constexpr int kFirstWordPrompt = kMessageFirstWordPrompt;
constexpr int kLastWordPrompt = kMessageLastWordPrompt;
constexpr int kChoicePrompt = kMessageMenuPrompt;
constexpr int kMenuTitle = kCollectionDBlock.title;
constexpr int kViewerTitle = kMessageScreenTitle;
constexpr int kPrintItem = kCollectionDBlock.base + 2;  // item 3, the listing
constexpr int kPrintStartPrompt = kMessagePrintNotice + kPrintNoticeLines - 1;  // its last line

std::vector<std::string> Environment(const std::string& lang, const std::string& locales = "") {
  std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=" + lang,
                                          "COLORTERM=truecolor",
                                          "PATH=/usr/local/bin:/usr/bin:/bin"};
  if (!locales.empty()) environment.push_back("LOCPATH=" + locales);
  return environment;
}

class CodePageTest : public ::testing::Test {
 protected:
  void SetUp() override { package_.WriteHandOff(HandOffBlock(0, 0, 1)); }

  // A French Latin-1 locale of our own in `locales_` (so that no locale of the system is
  // needed); false when the C library's locale sources are not there.
  bool MakeLatin1Locale() {
    std::string command =
        "localedef -i fr_FR -f ISO-8859-1 " + locales_.path() + "/fr_FR.ISO-8859-1 >/dev/null 2>&1";
    int status = std::system(command.c_str());
    (void)status;  // localedef warns with status 1 and still writes the locale
    return std::filesystem::exists(locales_.path() + "/fr_FR.ISO-8859-1/LC_CTYPE");
  }

  std::unique_ptr<Session> Start(const std::vector<std::string>& args,
                                 const std::vector<std::string>& environment, bool latin1) {
    auto s = std::make_unique<Session>(WORDVIEW_BINARY, args, package_.path(), environment);
    if (latin1) s->DecodeAsLatin1();
    return s;
  }

  DemoCopy package_{kPackage};
  DemoMessages messages_ = LoadDemoMessages(kPackage);
  TemporaryDirectory locales_;
};

// The menu and the first page of the whole glossary show the package's French, accented
// capitals included, in a UTF-8 terminal and in a Latin-1 one; in code page 437 the same
// bytes are box pieces.
TEST_F(CodePageTest, TheMenuAndAViewerPageShowTheAccentedWords) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool latin1;
    std::string title;  // as the terminal shows it
  };
  const Case cases[] = {
      {"850, UTF-8", {"--code-page", "850"}, false, messages_[kMenuTitle]},
      {"437, UTF-8",
       {},
       false,
       "\xE2\x95\x96 table ! Glossaire de la cuisine fran\xC3\xA7"
       "aise"},
      {"850, Latin-1", {"--code-page=850"}, true, messages_[kMenuTitle]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.latin1 && !MakeLatin1Locale()) {
      GTEST_SKIP() << "localedef cannot make fr_FR.ISO-8859-1 (the locales package is missing)";
    }
    auto s =
        Start(c.args,
              c.latin1 ? Environment("fr_FR.ISO-8859-1", locales_.path()) : Environment("C.UTF-8"),
              c.latin1);
    ASSERT_TRUE(s->WaitForText(c.title, 15s)) << s->ScreenText();
    if (c.args.empty()) continue;  // 437 shows the wrong letters; nothing more to see there
    EXPECT_TRUE(s->WaitForText(messages_[18])) << s->ScreenText();  // Parcourir tout le glossaire
    ASSERT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[kChoicePrompt]); }, "2"));
    ASSERT_TRUE(s->WaitForText(messages_[kViewerTitle])) << s->ScreenText();
    for (const char* shown : {"A\xC3\x8FOLI",
                              "B\xC3\x89"
                              "CHAMEL",
                              "\xC3\x89mulsion d'ail pil\xC3\xA9 et d'huile d'olive"}) {
      EXPECT_TRUE(s->WaitForText(shown)) << shown << "\n" << s->ScreenText();
    }
    if (c.latin1) {
      // The terminal was sent ISO-8859-1: "À" as the one byte C0, and no C1 control.
      EXPECT_NE(s->output().find("\xC0 table !"), std::string::npos);
      for (unsigned char byte : s->output()) ASSERT_FALSE(byte >= 0x80 && byte < 0xA0);
    }
  }
}

// A word typed at the range prompts arrives in the package's bytes: "Ê" typed in UTF-8, or as
// the one byte CA of a Latin-1 terminal, is code 0xD2 of code page 850, so the range finds
// the entry CRÊPE; "ą", which code page 850 lacks, is dropped like an unknown key.
TEST_F(CodePageTest, TypedCharactersArriveAsTheCodePagesBytes) {
  struct Case {
    const char* name;
    bool latin1;
    std::string first;  // the first word as typed
    std::string last;
  };
  const Case cases[] = {
      {"UTF-8", false, "CR\xC4\x85\xC3\x8APE", "CR\xC3\x8APE"},  // C R ą Ê P E
      {"Latin-1", true, "CR\xCAPE", "CR\xCAPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.latin1 && !MakeLatin1Locale()) {
      GTEST_SKIP() << "localedef cannot make fr_FR.ISO-8859-1 (the locales package is missing)";
    }
    auto s =
        Start({"--code-page", "850"},
              c.latin1 ? Environment("fr_FR.ISO-8859-1", locales_.path()) : Environment("C.UTF-8"),
              c.latin1);
    ASSERT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[kChoicePrompt], 15s); }, "1"));
    ASSERT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[kFirstWordPrompt]); }, c.first));
    ASSERT_TRUE(s->WaitForText("CR\xC3\x8APE")) << s->ScreenText();  // the echo: CRÊPE
    s->Send("\r");
    ASSERT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[kLastWordPrompt]); }, c.last + "\r"));
    ASSERT_TRUE(s->WaitForText("Galette fine de farine")) << s->ScreenText();
    std::string screen = s->ScreenText();
    EXPECT_NE(screen.find("CR\xC3\x8APE"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("CRO\xC3\x9BTON"), std::string::npos) << "outside the range: " << screen;
    EXPECT_EQ(screen.find("CR\xC3\x88ME"), std::string::npos) << "outside the range: " << screen;
  }
}

// The listing printed to a PDF shows the package's accented words; the raw stream of a file:
// destination is the same bytes whatever the code page, since the printer has its own
// character table.
TEST_F(CodePageTest, ThePrintedListingKeepsItsBytesAndItsPdfShowsTheAccentedWords) {
  auto print = [&](const std::vector<std::string>& args) {
    auto s = Start(args, Environment("C.UTF-8"), false);
    ASSERT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[kPrintItem], 15s); }, "3"));
    ASSERT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[kPrintStartPrompt]); }, "\r"));
    ASSERT_TRUE(s->WaitFor(
        [&] {
          return s->ScreenText().find(messages_[kPrintStartPrompt]) == std::string::npos &&
                 s->ScreenText().find(messages_[kPrintItem]) != std::string::npos;
        },
        30s))
        << s->ScreenText();
  };
  print({"--code-page", "850", "--printer", "file:IN-850.PRN"});
  print({"--printer", "file:IN-437.PRN"});
  print({"--code-page", "850", "--printer", "pdf:glossaire.pdf"});
  if (IsSkipped() || HasFatalFailure()) return;

  auto read = [&](const std::string& name) {
    std::ifstream in(package_.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string stream = read("IN-850.PRN");
  EXPECT_NE(stream.find("\r\nG\xB6TEAU\r\n"), std::string::npos) << "GÂTEAU in code page 850";
  EXPECT_EQ(read("IN-437.PRN"), stream) << "the printer stream depends on the code page";

  std::string text = CommandOutput("pdftotext -layout '" + package_.File("glossaire.pdf") + "' -");
  for (const char* word : {"A\xC3\x8FOLI",
                           "CR\xC3\x88ME BR\xC3\x9BL\xC3\x89"
                           "E",
                           "G\xC3\x82TEAU",
                           "P\xC3\x82TE FEUILLET\xC3\x89"
                           "E",
                           "\xC3\x89mulsion d'ail pil\xC3\xA9"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text.substr(0, 2000);
  }
}

}  // namespace
}  // namespace wordview::e2e
