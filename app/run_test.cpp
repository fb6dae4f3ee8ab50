#include "app/run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/fatal_explanation.h"
#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "shell/settings_file.h"
#include "testing/shell_test_files.h"

namespace wordview {
namespace {

// A data file that is missing or malformed ends the run in the fatal-error report, with the
// hand-off block as the previous program left it. The report keeps the failure, so that the
// line after the run names the file and says what is wrong with it.
TEST(RunTest, ABadDataFileEndsInTheFatalReport) {
  struct Case {
    const char* name;
    const char* file;                    // the file replaced
    std::optional<std::string> content;  // nothing: removed
    std::string line;
    std::string explained;  // how the line on standard error begins
  };
  const std::vector<Case> cases = {
      {"message file missing", kMessageFileName, std::nullopt, " 53 LINE  110 ",
       "wordview: error 53: RODARIZA.DAT is not in /pkg. wordview runs in the directory of a "
       "package"},
      {"message file without sentinel", kMessageFileName, "a,b,c", " 62 LINE  120 ",
       "wordview: error 62: RODARIZA.DAT in /pkg ends before a field the program reads"},
      {"heading indent too large", kMessageFileName, "X999\r\n99999,H\r\n1,H\r\n", " 6 LINE  130 ",
       "wordview: error 6: RODARIZA.DAT in /pkg holds a number outside -32768 to 32767"},
      {"settings file missing", kSettingsFileName, std::nullopt, " 53 LINE  140 ",
       "wordview: error 53: INIT.DAT is not in /pkg."},
      {"settings file of ten fields", kSettingsFileName, "A,B,C,D,E,F,G,H,I,J", " 62 LINE  150 ",
       "wordview: error 62: INIT.DAT in /pkg ends before a field the program reads"},
  };
  for (const Case& c : cases) {
    MemoryMachine machine;
    InstallShellFiles(machine);
    if (c.content) {
      machine.files.files[c.file] = *c.content;
    } else {
      machine.files.files.erase(c.file);
    }
    std::array<std::uint8_t, 16> before;
    for (int i = 0; i < 16; ++i) before[i] = static_cast<std::uint8_t>(i * 7 + 1);
    machine.handOff.block = before;
    Program program(machine.platform());

    EXPECT_EQ(wordview::Run(program), RunOutcome::kFatal) << c.name;
    const int length = static_cast<int>(c.line.size());
    EXPECT_EQ(machine.screen.state().RowBytes(1, 1, length + 1), c.line + " ") << c.name;
    EXPECT_EQ(machine.screen.state().At(1, 2).attribute, 0x07) << c.name;
    EXPECT_EQ(machine.clock.waits(), std::vector<long>{10000}) << c.name;
    EXPECT_EQ(machine.handOff.block, before) << c.name;
    EXPECT_EQ(machine.launcher.locateCalls, 0) << c.name;
    ASSERT_TRUE(program.fatal.reported.has_value()) << c.name;
    std::string explained = FatalExplanation(*program.fatal.reported, {"/pkg", "RORAZUZU"});
    EXPECT_EQ(explained.substr(0, c.explained.size()), c.explained) << c.name;
  }
}

// A keyboard whose terminal has gone away.
class LostKeyboard : public KeyboardInput {
 public:
  std::string LookForKey() override { throw PlatformError(57, "the terminal cannot be read"); }
  std::string WaitForKey() override { throw PlatformError(57, "the terminal cannot be read"); }
};

// Data files whose reads find the machine out of memory.
class ExhaustedFiles : public DataFiles {
 public:
  std::optional<std::string> ReadWholeFile(const std::string&) override { throw std::bad_alloc(); }
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string&) override { return nullptr; }
};

// A failure the machine reports where no routine foresaw one, and memory running out, still
// end in the one report with a code of their own, instead of escaping the run.
TEST(RunTest, MachineFailuresEndInTheFatalReport) {
  {
    MemoryMachine machine;
    InstallShellFiles(machine);
    LostKeyboard keyboard;
    Platform base = machine.platform();
    Platform platform{base.screen,   keyboard,   base.printer, base.handOff,
                      base.launcher, base.clock, base.files};
    Program program(platform);
    EXPECT_EQ(wordview::Run(program), RunOutcome::kFatal);
    EXPECT_EQ(machine.screen.state().RowBytes(1, 1, 17), "H 57 LINE  190 I ");
    EXPECT_EQ(machine.clock.waits().back(), 10000);
    EXPECT_EQ(machine.launcher.locateCalls, 0);
  }
  {
    MemoryMachine machine;
    ExhaustedFiles files;
    Platform platform = WithFiles(machine, files);
    Program program(platform);
    EXPECT_EQ(wordview::Run(program), RunOutcome::kFatal);
    EXPECT_EQ(machine.screen.state().RowBytes(1, 1, 14), " 7 LINE  190  ");
    EXPECT_EQ(machine.screen.state().At(1, 2).attribute, 0x07);
  }
}

}  // namespace
}  // namespace wordview
