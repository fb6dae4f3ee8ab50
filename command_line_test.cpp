#include "command_line.h"

#include <gtest/gtest.h>

namespace wordview {
namespace {

TEST(CommandLineTest, DefaultsRouteToTheCurrentDirectory) {
  auto parsed = ParseCommandLine({});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.handOffPath, "HANDOFF.BIN");
  EXPECT_EQ(line.printer, "file:PRINTER.PRN");
  EXPECT_EQ(line.sibling, "RORAZUZU");
  EXPECT_EQ(line.demoDirectory, "");
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
}

TEST(CommandLineTest, OptionsTakeTheirValueInEitherForm) {
  auto parsed = ParseCommandLine({"--handoff", "/tmp/block", "--printer=pdf:out.pdf",
                                  "--sibling=./next", "--version", "--demo", "demo"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& line = std::get<CommandLine>(parsed);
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
  };
  for (const Case& c : cases) {
    auto parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << c.args[0];
    EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message);
  }
}

}  // namespace
}  // namespace wordview
