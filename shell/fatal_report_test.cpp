/*
 * Raises made-up failures against an in-memory machine and reads back what FatalReport did to its
 * screen, clock, files and hand-off block. The fixture dirties the screen first; a test then
 * passes a ProgramError built from a code and a step and inspects the recorded state. Since
 * ProgramEnd leaves the screen as it is, the report line can still be read after the call.
 */
#include "shell/fatal_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/colour_scheme.h"
#include "shell/program.h"

namespace wordview {
namespace {

class FatalReportTest : public ::testing::Test {
 protected:
  FatalReportTest() {
    // What a failing screen might have left behind.
    machine.screen.SetConsoleColours(14, 4);
    // 0x4E is the same pair of colours, 14 on 4: 4 * 16 + 14 = 78.
    machine.screen.WriteCell({5, 20}, 'z', 0x4E);
    machine.screen.SetConsolePosition({18, 33});
  }
  const ScreenSnapshot& Screen() const { return machine.screen.state(); }

  // Declared before program because members are built in this order and program takes its platform
  // from machine.
  MemoryMachine machine;
  Program program{machine.platform()};
};

TEST_F(FatalReportTest, BeforeTheColourDefaultsTheLineIsLightGreyOnBlack) {
  FatalReport(program, ProgramError(kErrorFileNotFound, Step::kMessageFileOpen));

  // Each number carries a blank on both sides, so " 53 ", "LINE " and " 110 " join with two blanks
  // before 110.
  const std::string line = " 53 LINE  110 ";
  EXPECT_EQ(Screen().RowBytes(1, 1, static_cast<int>(line.size()) + 1), line + " ");
  for (int column = 1; column <= kScreenColumns; ++column) {
    EXPECT_EQ(Screen().At(1, column).attribute, 0x07) << column;
  }
  EXPECT_EQ(Screen().At(5, 20), (ScreenCell{' ', 0x07}));
  EXPECT_EQ(Screen().console, (ScreenPosition{2, 1}));
  EXPECT_EQ(machine.screen.clears(), 1);
}

TEST_F(FatalReportTest, AfterASchemeTheLineTakesItsColours) {
  program.shell.displayKind = 0;
  ColourDefaults(program);
  CollectionDScheme(program);
  FatalReport(program, ProgramError(kErrorFileNotFound, Step::kWordFileOpen));

  EXPECT_EQ(Screen().RowBytes(1, 1, 15), " 53 LINE  410  ");
  EXPECT_EQ(Screen().At(1, 2).attribute, 0x1F);  // bright white on blue
  // The far corner shows that the whole cleared screen took the scheme's colours, not only the
  // line.
  EXPECT_EQ(Screen().At(25, 80), (ScreenCell{' ', 0x1F}));
}

TEST_F(FatalReportTest, FramesTheLineWithTheSettingsTexts) {
  struct Case {
    std::string prefix;
    std::string suffix;
    int code;
    Step step;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"", "", kErrorInputPastEnd, Step::kSettingsFieldRead, " 62 LINE  150 "},
      {"Error", "!", kErrorOverflow, Step::kHeadingRead, "Error 6 LINE  130 !"},
      {"[", " - call us]", kErrorIllegalFunctionCall, Step::kMenuSelectorDraw,
       "[ 5 LINE  310  - call us]"},
  };
  for (const Case& c : cases) {
    // Each case gets its own machine, so no text from the case before can stand in the row.
    MemoryMachine fresh;
    Program p(fresh.platform());
    p.settings.fatalPrefix = c.prefix;
    p.settings.fatalSuffix = c.suffix;
    FatalReport(p, ProgramError(c.code, c.step));
    const int length = static_cast<int>(c.line.size());
    EXPECT_EQ(fresh.screen.state().RowBytes(1, 1, length), c.line);
    EXPECT_EQ(fresh.screen.state().RowBytes(1, length + 1, kScreenColumns - length),
              std::string(kScreenColumns - length, ' '))
        << c.line;
  }
}

TEST_F(FatalReportTest, PausesTenThousandCountsWhateverTheDelayFactor) {
  program.shell.delayFactor = 9;
  FatalReport(program, ProgramError(kErrorFileNotFound, Step::kSiblingRun));
  // The whole list is compared, so a second wait would fail as surely as a scaled one.
  EXPECT_EQ(machine.clock.waits(), std::vector<long>{10000});
  EXPECT_TRUE(machine.keyboard.taken().empty());
}

TEST_F(FatalReportTest, EndsTheProgramWithoutTouchingTheHandOffBlock) {
  machine.files.files["DTEXT.DAT"] = std::string(256, 'r');
  program.words.textFile = machine.files.OpenRecordFile("DTEXT.DAT");
  // Without an open file here, the null check after the report would pass even if nothing had been
  // closed.
  ASSERT_NE(program.words.textFile, nullptr);

  FatalReport(program, ProgramError(kErrorInputPastEnd, Step::kWordFieldRead));

  EXPECT_EQ(program.words.textFile, nullptr);
  EXPECT_TRUE(machine.handOff.writtenOffsets.empty());
  EXPECT_EQ(machine.launcher.locateCalls + machine.launcher.runs, 0);
}

}  // namespace
}  // namespace wordview
