/*
 * Runs SettingsLoader on INIT.DAT texts held in an in-memory machine, then checks what reached
 * program.settings or which error code and step came out. A good load keeps four of the 11 fields;
 * a failed one must leave those four empty. Each case gets its own machine and Program, so no
 * result carries over to the next.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "shell/settings_file.h"
#include "testing/raises_program_error.h"
#include "testing/shell_test_files.h"

namespace wordview {
namespace {

TEST(SettingsLoaderTest, KeepsFieldsOneEightNineAndTen) {
  struct Case {
    const char* name;
    std::string file;
    Settings expected;
  };
  // Expected values stand in the order of the checks below: fields 1, 8, 9 and 10, so A to K gives
  // A, H, I, J. Quotes keep spaces that an unquoted field loses.
  const std::vector<Case> cases = {
      {"one field a line", SettingsFileText(), {"A", "H", "I", "J"}},
      {"all on one line", "A,B,C,D,E,F,G,H,I,J,K\r\n", {"A", "H", "I", "J"}},
      {"quoted space prefix", "\" \",B,C,D,E,F,G,H,I,J,K", {" ", "H", "I", "J"}},
      {"unquoted spaces give the empty text", "   ,B,C,D,E,F,G,H,I,J,K", {"", "H", "I", "J"}},
      {"framing texts with spaces",
       "A,B,C,D,E,F,G,\"Error \",\" here\",Info line,K",
       {"A", "Error ", " here", "Info line"}},
      {"a twelfth field and more lines are never read",
       SettingsFileText() + "L\r\n\"unclosed\r\n99999\r\n",
       {"A", "H", "I", "J"}},
      {"byte 26 after field 11", "A,B,C,D,E,F,G,H,I,J,K\x1a", {"A", "H", "I", "J"}},
  };
  for (const Case& c : cases) {
    MemoryMachine machine;
    Program program(machine.platform());
    machine.files.files[kSettingsFileName] = c.file;
    SettingsLoader(program);
    EXPECT_EQ(program.settings.messagePrefix, c.expected.messagePrefix) << c.name;
    EXPECT_EQ(program.settings.fatalPrefix, c.expected.fatalPrefix) << c.name;
    EXPECT_EQ(program.settings.fatalSuffix, c.expected.fatalSuffix) << c.name;
    EXPECT_EQ(program.settings.infoText, c.expected.infoText) << c.name;
  }
}

TEST(SettingsLoaderTest, AShortFileStoresNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    int code;
    Step step;
  };
  // Ten fields already include all four kept values, yet nothing may be stored: the loader has to
  // get through field 11 first. Byte 26 ends the input, so the K behind it does not count.
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, kErrorFileNotFound, Step::kSettingsFileOpen},
      {"empty file", "", kErrorInputPastEnd, Step::kSettingsFieldRead},
      {"eight fields", "A,B,C,D,E,F,G,H\r\n", kErrorInputPastEnd, Step::kSettingsFieldRead},
      {"ten fields", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\n", kErrorInputPastEnd,
       Step::kSettingsFieldRead},
      {"byte 26 before field 11", "A,B,C,D,E,F,G,H,I,J\x1a,K", kErrorInputPastEnd,
       Step::kSettingsFieldRead},
  };
  for (const Case& c : cases) {
    MemoryMachine machine;
    Program program(machine.platform());
    // No entry means a missing file; an entry with empty text is a file that opens but has no
    // first field.
    if (c.file) machine.files.files[kSettingsFileName] = *c.file;
    EXPECT_TRUE(RaisesProgramError([&] { SettingsLoader(program); }, c.code, c.step)) << c.name;
    EXPECT_EQ(program.settings.messagePrefix, "") << c.name;
    EXPECT_EQ(program.settings.fatalPrefix, "") << c.name;
    EXPECT_EQ(program.settings.fatalSuffix, "") << c.name;
    EXPECT_EQ(program.settings.infoText, "") << c.name;
  }
}

TEST(SettingsLoaderTest, AFailedReadCarriesThePlatformsCode) {
  MemoryMachine machine;
  FailingFiles failing;
  Platform broken = WithFiles(machine, failing);
  Program program(broken);
  // Code 71 must come through unchanged, not as kErrorFileNotFound.
  EXPECT_TRUE(RaisesProgramError([&] { SettingsLoader(program); }, 71, Step::kSettingsFileOpen));
}

}  // namespace
}  // namespace wordview
