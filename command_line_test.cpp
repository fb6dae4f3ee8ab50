/*
 * Checks ParseCommandLine and UsageText through their results alone: the fields of a parsed line,
 * the complete text of a refusal, or the layout of the help. Variables come from lambdas passed as
 * the lookup, so the environment of the test process plays no part. Refusals are compared word for
 * word, including the list of code pages, so new wording or another supported page has to be
 * followed here.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace wordview {
namespace {

TEST(CommandLineTest, DefaultsRouteToTheCurrentDirectory) {
  auto parsed = ParseCommandLine({});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.handOffPath, "HANDOFF.BIN");
  EXPECT_EQ(line.printer, "file:PRINTER.PRN");
  EXPECT_EQ(line.sibling, "RORAZUZU");
  EXPECT_EQ(line.codePage, 437);
  EXPECT_EQ(line.demoDirectory, "");
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
}

// Mixes "--name value" with "--name=value", so a value taken from the next argument must not
// swallow the option behind it. --version stands in the middle to show that the options after it
// are still read and kept.
TEST(CommandLineTest, OptionsTakeTheirValueInEitherForm) {
  auto parsed =
      ParseCommandLine({"--handoff", "/tmp/block", "--printer=pdf:out.pdf", "--sibling=./next",
                        "--version", "--code-page", "866", "--demo", "demo"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.codePage, 866);
  EXPECT_EQ(line.handOffPath, "/tmp/block");
  EXPECT_EQ(line.printer, "pdf:out.pdf");
  EXPECT_EQ(line.sibling, "./next");
  EXPECT_EQ(line.demoDirectory, "demo");
  EXPECT_TRUE(line.version);
}

TEST(CommandLineTest, BadCommandLinesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // "--handoff" and "--demo" run out of arguments, while "--sibling=" has a value that is empty;
  // both end in the same message. "850x" must be refused whole, not read as 850 with the rest
  // dropped.
  const Case cases[] = {
      {{"--colour"}, "wordview: unknown option '--colour' (try 'wordview --help')"},
      {{"extra"}, "wordview: unknown option 'extra' (try 'wordview --help')"},
      {{"--handoff"}, "wordview: option --handoff needs a value"},
      {{"--sibling="}, "wordview: option --sibling needs a value"},
      {{"--demo"}, "wordview: option --demo needs a value"},
      {{"--help=yes"}, "wordview: option --help takes no value"},
      {{"--printer", "lpt1"},
       "wordview: printer destination 'lpt1' is not file:PATH, device:PATH, command:CMD or "
       "pdf:PATH"},
      {{"--printer", "file:"},
       "wordview: printer destination 'file:' is not file:PATH, device:PATH, command:CMD or "
       "pdf:PATH"},
      {{"--code-page", "1252"},
       "wordview: code page '1252' is not a code page wordview knows; it knows 437, 737, 775, "
       "850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869"},
      {{"--code-page=850x"},
       "wordview: code page '850x' is not a code page wordview knows; it knows 437, 737, 775, "
       "850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869"},
      {{"--code-page="}, "wordview: option --code-page needs a value"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseCommandLine(c.args);
    // Stops the test here, because std::get on the other alternative would throw before the
    // message could be compared.
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << c.args[0];
    EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message);
  }
}

TEST(CommandLineTest, TheEnvironmentGivesTheCodePageAndAnOptionWins) {
  struct Case {
    const char* environment;  // WORDVIEW_CODE_PAGE, null when unset
    std::vector<std::string> args;
    int codePage;
  };
  // The last row sets both sources to different supported pages, so that only the right precedence
  // gives 850.
  const Case cases[] = {
      {nullptr, {}, 437},
      {"852", {}, 852},
      {"", {}, 437},  // set but empty: as if unset
      {"852", {"--code-page", "850"}, 850},
  };
  for (const Case& c : cases) {
    // Answers to this one name and leaves the other variables unset, so the code page is the only
    // thing that varies between cases.
    auto parsed = ParseCommandLine(c.args, [&c](const char* name) {
      return std::string_view(name) == "WORDVIEW_CODE_PAGE" ? c.environment : nullptr;
    });
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << (c.environment ? c.environment : "unset");
    EXPECT_EQ(std::get<CommandLine>(parsed).codePage, c.codePage)
        << (c.environment ? c.environment : "unset");
  }
  auto refused = ParseCommandLine({}, [](const char*) { return "cp850"; });
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(refused));
  EXPECT_EQ(std::get<CommandLineError>(refused).message,
            "wordview: WORDVIEW_CODE_PAGE 'cp850' is not a code page wordview knows; it knows "
            "437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869");
}

TEST(CommandLineTest, HelpListsEveryCodePageWithinEightyColumns) {
  std::string usage = UsageText();
  for (const SupportedCodePage& page : SupportedCodePages()) {
    // Searching for number and languages as one string works because the help breaks lines only
    // between items, never inside one.
    EXPECT_NE(usage.find(std::to_string(page.number) + " " + std::string(page.languages)),
              std::string::npos)
        << page.number;
  }
  std::size_t start = 0;
  // end - start leaves out the newline, so a line of exactly 80 characters passes. The loop sees
  // only lines that end in a newline.
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
  }
}

}  // namespace
}  // namespace wordview
