/*
 * Checks the pauses by the list of Wait calls that a MemoryMachine clock records and by the keys
 * its keyboard has handed over. WaitCountTest runs all three pauses through one function pointer
 * to compare how they scale. The WaitTest cases then schedule keys at given clock counts, to show
 * when AbortableWait polls, which keys end it and that keyWaitRepeat goes back to 1.
 */
#include "screen/waits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "testing/test_case_names.h"

namespace wordview {
namespace {

using test_cases::PrintTo;

// waits lists the single clock calls, not just their sum: a pass of AbortableWait appears as {100,
// 100} because it stops to poll halfway.
struct CountCase {
  const char* name;
  void (*wait)(Program&);
  int delayFactor;
  std::vector<long> waits;
};

class WaitCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(WaitCountTest, CountsScaleWithTheDelayFactor) {
  const CountCase& c = GetParam();
  MemoryMachine machine;
  Program program(machine.platform());
  program.shell.delayFactor = static_cast<int16_t>(c.delayFactor);
  // Set to 1 so that AbortableWait makes one repeat per pass; the other two pauses must leave it
  // alone.
  program.shell.keyWaitRepeat = 1;

  c.wait(program);

  EXPECT_EQ(machine.clock.waits(), c.waits);
  long total = 0;
  for (long counts : c.waits) total += counts;
  EXPECT_EQ(machine.clock.total(), total);
  EXPECT_EQ(program.shell.keyWaitRepeat, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitCountTest,
    ::testing::Values(CountCase{"ShortWaitFactor0", ShortWait, 0, {}},
                      CountCase{"ShortWaitFactor1", ShortWait, 1, {50}},
                      CountCase{"ShortWaitFactor3", ShortWait, 3, {50, 50, 50}},
                      CountCase{"LongWaitFactor0", LongWait, 0, {}},
                      CountCase{"LongWaitFactor1", LongWait, 1, {1000}},
                      CountCase{"LongWaitFactor2", LongWait, 2, {1000, 1000}},
                      CountCase{"AbortableWaitFactor0", AbortableWait, 0, {}},
                      CountCase{"AbortableWaitFactor1", AbortableWait, 1, {100, 100}},
                      CountCase{"AbortableWaitFactor2", AbortableWait, 2, {100, 100, 100, 100}}),
    test_cases::CaseName);

// Factor 2 gives each test two outer passes. The info fields supply the line that Ctrl+A puts on
// the screen.
class WaitTest : public ::testing::Test {
 protected:
  WaitTest() {
    program.shell.delayFactor = 2;
    program.settings.infoText = "info";
    program.colours.infoColour = 14;
  }
  MemoryMachine machine;
  Program program{machine.platform()};
};

// The key must be neither taken nor lost: LookForKey still finds it after both pauses.
TEST_F(WaitTest, ShortAndLongWaitsLeaveKeysForTheNextRead) {
  machine.keyboard.TypeAhead("x");
  ShortWait(program);
  LongWait(program);
  EXPECT_TRUE(machine.keyboard.taken().empty());
  EXPECT_EQ(machine.keyboard.LookForKey(), "x");
}

// With factor 0 the loop body never runs, so the reset has to come from the statement after the
// loop.
TEST_F(WaitTest, AbortableWaitWithFactorZeroPollsNothingAndStillResetsTheRepeat) {
  program.shell.delayFactor = 0;
  program.shell.keyWaitRepeat = 3;
  machine.keyboard.TypeAhead("x");
  AbortableWait(program);
  EXPECT_TRUE(machine.keyboard.taken().empty());
  EXPECT_EQ(machine.clock.total(), 0);
  EXPECT_EQ(program.shell.keyWaitRepeat, 1);
}

TEST_F(WaitTest, OutOfPaperRepeatMakesTheNextWaitThreeTimesAsLongOnce) {
  program.shell.keyWaitRepeat = 3;
  AbortableWait(program);
  // 2 passes x 3 repeats x 200 counts = 1200, made of 12 steps of 100. The second wait adds 2 x
  // 200 = 400, as the repeat of 3 holds for one wait.
  EXPECT_EQ(machine.clock.total(), 2 * 3 * 200);
  EXPECT_EQ(machine.clock.waits(), std::vector<long>(12, 100));
  EXPECT_EQ(program.shell.keyWaitRepeat, 1);
  AbortableWait(program);
  EXPECT_EQ(machine.clock.total(), 2 * 3 * 200 + 2 * 200);
}

// Polls fall at 100 and 200; the key arrives at 210, and the closing step of 50 ends without a
// poll, so the key is left for a later read.
TEST_F(WaitTest, InnerCountThatIsNotAMultipleOfTheIntervalStillPollsEvery100) {
  program.shell.delayFactor = 1;
  program.shell.keyWaitCount = 250;
  machine.keyboard.TypeAtCount(210, "q");  // after the last poll of the pass
  AbortableWait(program);
  EXPECT_EQ(machine.clock.waits(), (std::vector<long>{100, 100, 50}));
  EXPECT_TRUE(machine.keyboard.taken().empty());
}

struct KeyDuringWaitCase {
  const char* name;
  long arrivesAt;
  std::string key;
  long total;  // counts waited when the wait ends
  std::string keyText;
  int keyCode;
  int specialKey;
};

class KeyDuringWaitTest : public WaitTest,
                          public ::testing::WithParamInterface<KeyDuringWaitCase> {};

// A full wait here is 2 x 3 x 200 = 1200 counts, so a smaller total means the key ended it. A key
// that arrives at 150 is seen at the poll at 200, and one at 650, in the second outer pass, at
// 700.
TEST_P(KeyDuringWaitTest, OnlyAnOrdinaryOrSpecialKeyEndsTheWaitAtTheNextPoll) {
  const KeyDuringWaitCase& c = GetParam();
  program.shell.keyWaitRepeat = 3;
  machine.keyboard.TypeAtCount(c.arrivesAt, c.key);

  AbortableWait(program);

  EXPECT_EQ(machine.clock.total(), c.total);
  // Each key is taken from the keyboard, including those that do not end the wait.
  EXPECT_EQ(machine.keyboard.taken(), std::vector<std::string>{c.key});
  EXPECT_EQ(program.keys.keyText, c.keyText);
  EXPECT_EQ(program.keys.keyCode, c.keyCode);
  EXPECT_EQ(program.keys.specialKey, c.specialKey);
  EXPECT_EQ(program.shell.keyWaitRepeat, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDuringWaitTest,
    ::testing::Values(
        KeyDuringWaitCase{"LetterAtTheFirstPoll", 100, "q", 100, "q", 'q', 0},
        KeyDuringWaitCase{"LetterBetweenPolls", 150, "q", 200, "q", 'q', 0},
        KeyDuringWaitCase{"LetterInTheSecondPass", 650, "\r", 700, "\r", 13, 0},
        KeyDuringWaitCase{"SpecialKey", 150, "\x05", 200, "\x05", 5, kSpecialMainMenu},
        KeyDuringWaitCase{"ExtendedKeyIsConsumedOnly", 150, ExtendedKey(72), 1200, "", 0, 0},
        KeyDuringWaitCase{"CtrlAIsConsumedOnly", 150, "\x01", 1200, "", 0, 0}),
    test_cases::CaseName);

TEST_F(WaitTest, CtrlADuringTheWaitShowsTheInformationLine) {
  machine.keyboard.TypeAtCount(150, "\x01");
  AbortableWait(program);
  EXPECT_EQ(machine.screen.state().RowText(25, 2, 4), "info");
}

}  // namespace
}  // namespace wordview
