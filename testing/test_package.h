// A small package of data files for whole runs of the program on the in-memory machine: the
// 45 messages with two headings, the settings, and both collections, with builders for
// tests that need files of their own, and a runner that stops where the key script ends.
#ifndef WORDVIEW_TESTING_TEST_PACKAGE_H_
#define WORDVIEW_TESTING_TEST_PACKAGE_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/navigation.h"
#include "shell/program.h"
#include "testing/test_collection.h"

namespace wordview {

// Message n at index n (index 0 unused).
using TestMessageList = std::array<std::string, 46>;

struct TestHeading {
  int indent = 0;
  std::string text;
};

// The control keys as the keyboard delivers them.
inline constexpr char kCtrlA[] = "\x01";
inline constexpr char kCtrlB[] = "\x02";
inline constexpr char kCtrlD[] = "\x04";
inline constexpr char kCtrlE[] = "\x05";
inline constexpr char kCtrlN[] = "\x0e";
inline constexpr char kCtrlR[] = "\x12";

// The messages of the test package. Item frames are box lines, the item middle line is
// "│ k │ text", titles are 12 to 17 characters so that both ways of centring a panel occur.
TestMessageList TestMessages();
TestHeading TestHeading1();  // indent 4
TestHeading TestHeading2();  // indent 2
// The INIT.DAT texts: message prefix "** ", fatal prefix "Error", fatal suffix " stop", and
// the information line.
inline constexpr char kTestMessagePrefix[] = "** ";
inline constexpr char kTestInfoText[] = "Info: wordview test package";

// RODARIZA.DAT: every message quoted on a line of its own, the sentinel, then both headings.
std::string MessageFileBytes(const TestMessageList& messages, const TestHeading& heading1,
                             const TestHeading& heading2);
// INIT.DAT with the given first and tenth fields; the others hold fixed texts.
std::string SettingsFileBytes(const std::string& messagePrefix, const std::string& infoText);
// Line j of entry k of the package's collections: "D entry k line j" (75 wide in the text
// file) and "R entry k line j" (78 wide). The words of collection D are APPLE, BANANA,
// CHERRY (entries 1 to 3, lines 2, 3 and 4); those of collection R are "1", "2", "3"
// (entries 1 to 3, lines 2, 3 and 4), then "9" (one line).
std::string TestEntryLine(char collection, int entry, int line);
// The entries of the package's collection 'D' or 'R', for InstallTestCollection.
std::vector<TestCollectionEntry> TestCollectionEntries(char collection);

// Writes the six data files of the package into the machine.
void InstallTestPackage(MemoryMachine& machine);

// The hand-off block a previous program leaves: request byte 0, display kind byte 5, delay
// factor byte 13.
void SetRequest(MemoryMachine& machine, int request, int displayKind, int delayFactor);

// Runs the program from start-up. Returns how the run ended, or nothing when the key script
// ran out at a wait (the run stops there and the machine shows that moment).
std::optional<RunOutcome> RunUntilScriptEnds(Program& program);

// A machine with the test package installed and a Program on it, ready for a scripted run.
struct TestRun {
  explicit TestRun(int request = 0, int displayKind = 0, int delayFactor = 1);
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;

  std::optional<RunOutcome> Run() { return RunUntilScriptEnds(program); }
  MemoryKeyboard& keys() { return machine.keyboard; }
  // The screen at the last blocking wait. REQUIRES: the run waited at least once.
  const ScreenSnapshot& LastWait() const { return machine.keyboard.waitScreens().back(); }
  // The screen as the run left it.
  const ScreenSnapshot& Screen() const { return machine.screen.state(); }

  MemoryMachine machine;
  Program program{machine.platform()};
};

}  // namespace wordview

#endif  // WORDVIEW_TESTING_TEST_PACKAGE_H_
