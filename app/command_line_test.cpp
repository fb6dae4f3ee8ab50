/*
 * Checks the parser and the usage text from outside: each parser test passes arguments and, where
 * variables matter, a lambda that plays the environment, then looks at which alternative of the
 * returned variant came back and at its fields or message. A call without a lookup passes an empty
 * function, which the parser treats as every variable being unset, so it does not read the
 * variables of the machine running the tests. Most tests walk a local table whose rows hold the
 * input and the expected result, with a fresh parse for each row. The alternative is asserted
 * before std::get is used on it, because std::get throws on the wrong one. Many messages are
 * compared whole, so rewording an option's refusal means changing the expectation here too.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/printer/printer_destination.h"

namespace wordview {
namespace {

// With no arguments and no lookup no row's parse function runs, so the values below are the ones a
// new CommandLine starts with. The help text and the later tests' "unset" rows repeat some of
// them, so a changed default has to be changed there as well.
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

// -h is --help, as in the tools of the package.
TEST(CommandLineTest, ShortHelpIsHelp) {
  // The short name is matched on the same table row as the long one, so both set the same member.
  auto parsed = ParseCommandLine({"-h"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  EXPECT_TRUE(std::get<CommandLine>(parsed).help);
  // The label is put together from that row's short name, a comma and its long name, which ties
  // the help text to what the parser accepts.
  EXPECT_NE(UsageText().find("-h, --help"), std::string::npos);
}

// Both forms are mixed in one line to show that neither disturbs the reading of the next argument.
// In "--printer=pdf:out.pdf" the value is what follows the first '='; in "--handoff", "/tmp/block"
// the value is the next argument, which is then skipped as an option. "--version" stands in the
// middle because a flag must not swallow "--code-page" after it.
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
  // The version flag ends the parse before the variables are looked at, but not before the
  // remaining arguments are read: the code page and the demo directory that follow it are still
  // set.
  EXPECT_TRUE(line.version);
}

// The parser stops at the first fault, so each row holds just one. Names match whole: "--colour"
// is not taken as short for "--colours", and a bare word such as "extra" is looked up as an option
// name too, since there are no positional arguments.
TEST(CommandLineTest, BadCommandLinesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    // The refusal without its closing pointer to --help, which the loop adds before comparing.
    std::string message;
  };
  // An option at the end of the line and one with nothing after '=' give the same "needs a value",
  // though different checks find them. A value is quoted back untrimmed, so "command:   " keeps
  // its three blanks in the message. The clash of --demo with --package can only be seen once all
  // arguments are read, and both values in that row are good on their own.
  const Case cases[] = {
      {{"--colour"}, "wordview: unknown option '--colour'"},
      {{"extra"}, "wordview: unknown option 'extra'"},
      {{"--handoff"}, "wordview: option --handoff needs a value"},
      {{"--sibling="}, "wordview: option --sibling needs a value"},
      {{"--demo"}, "wordview: option --demo needs a value"},
      {{"--help=yes"}, "wordview: option --help takes no value"},
      {{"--colours", "88"}, "wordview: colour depth '88' is not auto, truecolor, 256, 16 or 8"},
      {{"--colours="}, "wordview: option --colours needs a value"},
      {{"--printer", "lpt1"},
       "wordview: printer destination 'lpt1' is not file:PATH, text:PATH, device:PATH, "
       "command:CMD, "
       "pdf:PATH, cups:QUEUE or cups-raw:QUEUE"},
      {{"--printer", "file:"}, "wordview: printer destination 'file:' names no path"},
      {{"--printer=command:   "}, "wordview: printer destination 'command:   ' names no command"},
      {{"--printer", "command:lp -d 'office"},
       "wordview: printer destination 'command:lp -d 'office' has an unclosed quote or a "
       "trailing backslash"},
      {{"--code-page", "1252"},
       "wordview: code page '1252' is not a code page wordview knows; it knows 437, 737, 775, "
       "850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869"},
      {{"--code-page=850x"},
       "wordview: code page '850x' is not a code page wordview knows; it knows 437, 737, 775, "
       "850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869"},
      {{"--code-page="}, "wordview: option --code-page needs a value"},
      {{"--package", "../demo"},
       "wordview: package name '../demo' holds a '/'; give the name alone"},
      {{"--package=.."}, "wordview: package name '..' holds '..'; give the name alone"},
      {{"--package="}, "wordview: option --package needs a value"},
      {{"--list-packages=all"}, "wordview: option --list-packages takes no value"},
      {{"--demo", "d", "--package", "demo"},
       "wordview: --demo and --package name two packages; give one"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseCommandLine(c.args);
    // Names the failing row by its first argument, so every row needs at least one.
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << c.args[0];
    // Every usage error ends with the same pointer to --help, on its one line.
    EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message + " (try 'wordview --help')");
  }
}

// --printer takes exactly the destinations that open, and refuses the others with the
// destination's own message, so that no malformed value gets past the command line.
TEST(CommandLineTest, ThePrinterOptionAgreesWithTheDestination) {
  // Values both sides must refuse: no known prefix, a prefix with nothing after it, a command of
  // blanks only, an unclosed quote, and a lone backslash at the end.
  for (const char* destination :
       {"PRINTER.PRN", "lpt1:X", ":X", "file:", "device:", "pdf:", "command:", "command: \t ",
        "command:lp -d 'office", "command:lp \\"}) {
    SCOPED_TRACE(destination);
    std::string error;
    // Opening comes first because it fills the error text that the parser's message is then held
    // against.
    EXPECT_EQ(OpenPrinterDestination(destination, error), nullptr);
    auto parsed = ParseCommandLine({"--printer", destination});
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
    // The destination's own error already begins with "wordview: printer destination" and the
    // quoted value. The parser builds the same opening from its row, so the two texts must agree
    // to the letter, with only the pointer to --help added.
    EXPECT_EQ(std::get<CommandLineError>(parsed).message, error + " (try 'wordview --help')");
  }
  // Values both sides must accept. A single blank is a path for "file: ", while blanks alone are
  // no command for "command:"; quotes are fine once closed, as in "command:'my printer'".
  for (const char* destination : {"file:PRINTER.PRN", "device:/dev/usb/lp0", "pdf:out.pdf",
                                  "command:lp -o raw", "command:'my printer'", "file: "}) {
    SCOPED_TRACE(destination);
    std::string error;
    EXPECT_NE(OpenPrinterDestination(destination, error), nullptr);
    auto parsed = ParseCommandLine({"--printer", destination});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    // The value is stored as written, prefix included, and not as a parsed form.
    EXPECT_EQ(std::get<CommandLine>(parsed).printer, destination);
  }
}

// Covers the order of precedence for one option with a number as its value: option, then variable,
// then the built-in 437. In the last row of the table 852 is a good value too, so only the
// skipping of the variable can give 850.
TEST(CommandLineTest, TheEnvironmentGivesTheCodePageAndAnOptionWins) {
  struct Case {
    const char* environment;  // WORDVIEW_CODE_PAGE, null when unset
    std::vector<std::string> args;
    int codePage;
  };
  const Case cases[] = {
      {nullptr, {}, 437},
      {"852", {}, 852},
      {"", {}, 437},  // set but empty: as if unset
      {"852", {"--code-page", "850"}, 850},
  };
  for (const Case& c : cases) {
    // The name arrives as a plain character pointer, so it is wrapped in a string_view to compare
    // the characters; == on two pointers would compare addresses.
    auto parsed = ParseCommandLine(c.args, [&c](const char* name) {
      return std::string_view(name) == "WORDVIEW_CODE_PAGE" ? c.environment : nullptr;
    });
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << (c.environment ? c.environment : "unset");
    EXPECT_EQ(std::get<CommandLine>(parsed).codePage, c.codePage)
        << (c.environment ? c.environment : "unset");
  }
  // The row's parse function gives the same fault for a variable as for an option; only the
  // opening differs, with the variable's name where an option's refusal says "code page".
  auto refused = ParseCommandLine({}, [](const char* name) -> const char* {
    return std::string_view(name) == "WORDVIEW_CODE_PAGE" ? "cp850" : nullptr;
  });
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(refused));
  EXPECT_EQ(std::get<CommandLineError>(refused).message,
            "wordview: WORDVIEW_CODE_PAGE 'cp850' is not a code page wordview knows; it knows "
            "437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869 (try "
            "'wordview --help')");
  // The same bad value does no harm here: --code-page is among the options given, so the variable
  // is skipped before its value is parsed.
  auto overridden = ParseCommandLine({"--code-page=866"}, [](const char* name) -> const char* {
    return std::string_view(name) == "WORDVIEW_CODE_PAGE" ? "cp850" : nullptr;
  });
  ASSERT_TRUE(std::holds_alternative<CommandLine>(overridden));
  EXPECT_EQ(std::get<CommandLine>(overridden).codePage, 866);
}

// Holds the help text to the table of code pages, so a page added there must show up in the help.
// The exact block at the end also has to be updated then, as it pins the order and the line
// breaks.
TEST(CommandLineTest, HelpListsEveryCodePageWithinEightyColumns) {
  std::string usage = UsageText();
  for (const SupportedCodePage& page : SupportedCodePages()) {
    // Number and languages are searched for as one string, so an entry broken across two lines,
    // such as "858 Western European with the euro", would not be found.
    EXPECT_NE(usage.find(std::to_string(page.number) + " " + std::string(page.languages)),
              std::string::npos)
        << page.number;
  }
  std::size_t start = 0;
  // The condition sets `end` before anything reads it. Each pass measures one line without its
  // line end, so a line of exactly 80 passes. Text after the last line end would not be measured,
  // but the usage text ends with one.
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
  }
  // Line for line, as a reader of the usage text sees them.
  EXPECT_NE(usage.find("  --code-page N      the DOS code page the package is written in "
                       "(default 437):\n"
                       "                       437 English, 737 Greek, 775 Baltic, 850 Western "
                       "European,\n"
                       "                       852 Central European, 855 Cyrillic, 857 Turkish,\n"
                       "                       858 Western European with the euro, 860 "
                       "Portuguese,\n"
                       "                       861 Icelandic, 862 Hebrew, 863 Canadian French,\n"
                       "                       864 Arabic, 865 Nordic, 866 Russian, 869 Greek\n"),
            std::string::npos)
      << usage;
}

// The three routing options take their defaults from the environment: an option still wins,
// an empty variable counts as unset, and a bad value is refused naming the variable.
TEST(CommandLineTest, TheEnvironmentGivesTheRoutingDefaults) {
  // One row of the table: the whole environment and arguments of a run, and all three routing
  // values expected from it, so that a variable landing in the wrong field is noticed.
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> args;
    std::string handOff;
    std::string printer;
    std::string sibling;
  };
  // Each value differs from the built-in default, so a variable that was ignored cannot pass
  // unnoticed.
  const std::map<std::string, std::string> all = {{"WORDVIEW_HANDOFF", "/tmp/block"},
                                                  {"WORDVIEW_PRINTER", "command:lp -o raw"},
                                                  {"WORDVIEW_SIBLING", "./next"}};
  // Precedence is settled per option, not for the line as a whole: in "one option, two variables"
  // the printer comes from the argument, while the hand-off path and the sibling still come from
  // their variables. In the last row WORDVIEW_PRINTERS and PRINTER hold "lpt1", which would be
  // refused if either were read, so a loose match on the name would fail the row.
  const Case cases[] = {
      {"nothing set", {}, {}, "HANDOFF.BIN", "file:PRINTER.PRN", "RORAZUZU"},
      {"all three set", all, {}, "/tmp/block", "command:lp -o raw", "./next"},
      {"options win",
       all,
       {"--handoff=B.BIN", "--printer", "pdf:out.pdf", "--sibling=S"},
       "B.BIN",
       "pdf:out.pdf",
       "S"},
      {"one option, two variables",
       all,
       {"--printer=file:LIST.PRN"},
       "/tmp/block",
       "file:LIST.PRN",
       "./next"},
      {"empty counts as unset",
       {{"WORDVIEW_HANDOFF", ""}, {"WORDVIEW_PRINTER", ""}, {"WORDVIEW_SIBLING", ""}},
       {},
       "HANDOFF.BIN",
       "file:PRINTER.PRN",
       "RORAZUZU"},
      {"other variables are not looked at",
       {{"WORDVIEW_PRINTERS", "lpt1"}, {"PRINTER", "lpt1"}},
       {},
       "HANDOFF.BIN",
       "file:PRINTER.PRN",
       "RORAZUZU"},
  };
  for (const Case& c : cases) {
    auto lookup = [&c](const char* name) -> const char* {
      auto it = c.environment.find(name);
      // A name not in the map gives null and a name with an empty value gives a pointer to an
      // empty string: two different inputs which the parser must treat alike. The pointer belongs
      // to the row's map, which outlives the parse.
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    auto parsed = ParseCommandLine(c.args, lookup);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << c.name;
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.handOffPath, c.handOff) << c.name;
    EXPECT_EQ(line.printer, c.printer) << c.name;
    EXPECT_EQ(line.sibling, c.sibling) << c.name;
  }

  // A bad destination in the variable is refused, naming the variable; where an option
  // replaces it the variable is not looked at, so a stale setting cannot stop a run that
  // says where to print.
  struct Refusal {
    const char* value;
    // The whole message, pointer to --help included, unlike the table of bad command lines.
    const char* message;
  };
  const Refusal refusals[] = {
      {"lpt1",
       "wordview: WORDVIEW_PRINTER 'lpt1' is not file:PATH, text:PATH, device:PATH, command:CMD, "
       "pdf:PATH, cups:QUEUE or cups-raw:QUEUE (try 'wordview --help')"},
      {"command: ",
       "wordview: WORDVIEW_PRINTER 'command: ' names no command (try 'wordview --help')"},
  };
  for (const Refusal& refusal : refusals) {
    auto lookup = [&refusal](const char* name) -> const char* {
      return std::string_view(name) == "WORDVIEW_PRINTER" ? refusal.value : nullptr;
    };
    auto parsed = ParseCommandLine({}, lookup);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << refusal.value;
    EXPECT_EQ(std::get<CommandLineError>(parsed).message, refusal.message);
    // The same lookup as in the refused run, so the option alone makes the difference.
    auto overridden = ParseCommandLine({"--printer=file:X"}, lookup);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(overridden)) << refusal.value;
    EXPECT_EQ(std::get<CommandLine>(overridden).printer, "file:X");
  }
}

// The colour depth: the option, else WORDVIEW_COLOURS, else auto; a bad value in the
// variable is refused naming it.
TEST(CommandLineTest, TheColourDepthComesFromTheOptionOrTheEnvironment) {
  // One row: the variable, the arguments and the colour depth they must come to.
  struct Case {
    const char* variable;  // null: unset
    std::vector<std::string> args;
    ColourChoice colours;
  };
  // Where both are given they differ, 8 against truecolor, so the result shows which was used. The
  // empty variable must come to auto and not be parsed, since an empty text is no depth.
  const Case cases[] = {
      {nullptr, {}, ColourChoice::kAuto}, {nullptr, {"--colours", "256"}, ColourChoice::k256},
      {"8", {}, ColourChoice::k8},        {"8", {"--colours=truecolor"}, ColourChoice::kTrueColour},
      {"", {}, ColourChoice::kAuto},
  };
  for (const Case& c : cases) {
    auto lookup = [&c](const char* name) -> const char* {
      return std::string(name) == "WORDVIEW_COLOURS" ? c.variable : nullptr;
    };
    auto parsed = ParseCommandLine(c.args, lookup);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    EXPECT_EQ(std::get<CommandLine>(parsed).colours, c.colours);
  }
  auto parsed = ParseCommandLine({}, [](const char* name) -> const char* {
    return std::string(name) == "WORDVIEW_COLOURS" ? "lots" : nullptr;
  });
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
  EXPECT_EQ(std::get<CommandLineError>(parsed).message,
            "wordview: WORDVIEW_COLOURS 'lots' is not auto, truecolor, 256, 16 or 8 (try 'wordview "
            "--help')");
  // "lots" was refused just above; with --colours on the line it is not parsed, and 16 stands.
  auto overridden = ParseCommandLine({"--colours=16"}, [](const char* name) -> const char* {
    return std::string(name) == "WORDVIEW_COLOURS" ? "lots" : nullptr;
  });
  ASSERT_TRUE(std::holds_alternative<CommandLine>(overridden));
  EXPECT_EQ(std::get<CommandLine>(overridden).colours, ColourChoice::k16);
}

// The package comes from --package or WORDVIEW_PACKAGE, the option winning; a name that
// would lead out of the packages' folders is refused wherever it comes from.
TEST(CommandLineTest, ThePackageComesFromTheOptionOrTheEnvironment) {
  struct Case {
    const char* variable;  // null: unset
    std::vector<std::string> args;
    std::string package;  // "!" for a refusal
  };
  // The refusals from the variable match those for the option: "/usr/share" holds a '/' and ".."
  // holds "..". The last row shows that the checks run only on a value that is used.
  const Case cases[] = {
      {nullptr, {}, ""},
      {nullptr, {"--package", "demo"}, "demo"},
      {"demo-850", {}, "demo-850"},
      {"demo-850", {"--package=demo"}, "demo"},
      {"", {}, ""},
      {"/usr/share", {}, "!"},
      {"..", {}, "!"},
      {"..", {"--package", "demo"}, "demo"},  // the variable is not looked at
  };
  for (const Case& c : cases) {
    auto lookup = [&c](const char* name) -> const char* {
      return std::string(name) == "WORDVIEW_PACKAGE" ? c.variable : nullptr;
    };
    auto parsed = ParseCommandLine(c.args, lookup);
    // Folds both outcomes into one string so that one comparison serves every row. The condition
    // keeps std::get from being reached on a refusal, and "!" is not the expected package of any
    // accepted row.
    std::string got =
        std::holds_alternative<CommandLine>(parsed) ? std::get<CommandLine>(parsed).package : "!";
    EXPECT_EQ(got, c.package) << (c.variable ? c.variable : "unset");
  }
  // A flag without a variable value or a package name beside it. Unlike --help and --version it
  // does not end the parse early, so the variables are still read in such a run.
  auto listing = ParseCommandLine({"--list-packages"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(listing));
  EXPECT_TRUE(std::get<CommandLine>(listing).listPackages);
}

// --help and --version are shown whatever the variables hold: each bad variable, which a
// run refuses, is not looked at. A list, not a map, so that a variable may have several
// bad values.
TEST(CommandLineTest, HelpAndVersionWinOverABadVariable) {
  // Each value must be one that its variable refuses; a good value added here would fail the first
  // assertion in the loop.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"WORDVIEW_COLOURS", "bogus"},    {"WORDVIEW_CODE_PAGE", "999"},
      {"WORDVIEW_PRINTER", "lpt1"},     {"WORDVIEW_PRINTER", "command: "},
      {"WORDVIEW_KEEP_SCREEN", "yes"},  {"WORDVIEW_READER", "yes"},
      {"WORDVIEW_CURSOR_SHAPE", "yes"}, {"WORDVIEW_PACKAGE", "../x"},
  };
  // One bad variable is set at a time, so a refusal can only come from the pair under test.
  for (const auto& [name, value] : bad) {
    auto lookup = [&name, &value](const char* asked) -> const char* {
      return name == asked ? value.c_str() : nullptr;
    };
    // The plain run comes first to prove that the value is bad. Without it the checks below would
    // also pass for a value that is merely accepted.
    auto run = ParseCommandLine({}, lookup);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(run)) << name << " is refused in a run";
    // Only the variable's name is looked for, because the rest of the wording differs from option
    // to option.
    EXPECT_NE(std::get<CommandLineError>(run).message.find(name), std::string::npos) << name;
    for (const char* asked : {"--help", "-h", "--version"}) {
      auto parsed = ParseCommandLine({asked}, lookup);
      ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << asked << " with " << name;
      const CommandLine& line = std::get<CommandLine>(parsed);
      // Picks the member that the argument sets: `version` for --version, `help` for both --help
      // and -h.
      EXPECT_TRUE(std::string_view(asked) == "--version" ? line.version : line.help)
          << asked << " with " << name;
    }
  }
}

// The cursor's shape wherever the terminal is: the option, else WORDVIEW_CURSOR_SHAPE (0 or
// 1), else only where the description has it.
TEST(CommandLineTest, TheCursorShapeComesFromTheOptionOrTheEnvironment) {
  struct Case {
    const char* variable;  // null: unset
    std::vector<std::string> args;
    // An int and not a bool, so that a refusal has a value of its own beside on and off.
    int shape;  // 1 asked for, 0 not, -1 refused
  };
  // The option is a bare flag while the variable carries 0 or 1. "yes" alone is refused, giving
  // -1, but with --cursor-shape the variable is skipped and the result is 1.
  const Case cases[] = {
      {nullptr, {}, 0}, {nullptr, {"--cursor-shape"}, 1}, {"1", {}, 1}, {"0", {}, 0}, {"", {}, 0},
      {"yes", {}, -1},  {"yes", {"--cursor-shape"}, 1},
  };
  for (const Case& c : cases) {
    auto lookup = [&c](const char* name) -> const char* {
      return std::string_view(name) == "WORDVIEW_CURSOR_SHAPE" ? c.variable : nullptr;
    };
    auto parsed = ParseCommandLine(c.args, lookup);
    int got = std::holds_alternative<CommandLine>(parsed)
                  ? static_cast<int>(std::get<CommandLine>(parsed).cursorShape)
                  : -1;
    EXPECT_EQ(got, c.shape) << (c.variable ? c.variable : "unset");
  }
}

// The screen kept at the end: the option, else WORDVIEW_KEEP_SCREEN (0 or 1), else given back.
TEST(CommandLineTest, KeepScreenComesFromTheOptionOrTheEnvironment) {
  // One row: every one of them must parse, so a bool is enough here; the refused value is tried
  // after the loop.
  struct Case {
    const char* variable;  // null: unset
    std::vector<std::string> args;
    bool keep;
  };
  // The row with "0" and --keep-screen guards the order of precedence: were the variable applied
  // after the option, it would turn the flag off again. The row with "no" shows that a value the
  // variable could not take is not even parsed.
  const Case cases[] = {
      {nullptr, {}, false},
      {nullptr, {"--keep-screen"}, true},
      {"1", {}, true},
      {"0", {}, false},
      {"", {}, false},
      {"0", {"--keep-screen"}, true},
      {"no", {"--keep-screen"}, true},
  };
  for (const Case& c : cases) {
    auto lookup = [&c](const char* name) -> const char* {
      return std::string_view(name) == "WORDVIEW_KEEP_SCREEN" ? c.variable : nullptr;
    };
    auto parsed = ParseCommandLine(c.args, lookup);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << (c.variable ? c.variable : "unset");
    EXPECT_EQ(std::get<CommandLine>(parsed).keepScreen, c.keep)
        << (c.variable ? c.variable : "unset");
  }
  auto refused = ParseCommandLine({}, [](const char* name) -> const char* {
    return std::string_view(name) == "WORDVIEW_KEEP_SCREEN" ? "yes" : nullptr;
  });
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(refused));
  EXPECT_EQ(std::get<CommandLineError>(refused).message,
            "wordview: WORDVIEW_KEEP_SCREEN 'yes' is not 0 or 1 (try 'wordview --help')");
  // The value 1 is right for the variable but not for the option: a flag refuses whatever follows
  // '=', even where it would agree with the flag.
  auto withValue = ParseCommandLine({"--keep-screen=1"});
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(withValue));
}

// --help says how to leave, and how to send the keys a terminal multiplexer keeps for itself.
TEST(CommandLineTest, HelpSaysHowToLeave) {
  const std::string help = UsageText();
  // The search is literal, line end included: "Ctrl+A\nthen a" expects the break just there, and
  // the other two phrases must each stay on one line. Wrapping that paragraph anew means changing
  // these strings.
  for (const char* words : {"Ctrl+E for the main menu, then 5", "Ctrl+B twice", "Ctrl+A\nthen a"}) {
    EXPECT_NE(help.find(words), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace wordview
