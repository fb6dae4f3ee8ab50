// Small data files for the shell's tests: a message file and a settings file in the package's
// formats, with texts that name their own position so that a shifted field shows at once.
#ifndef WORDVIEW_TESTING_SHELL_TEST_FILES_H_
#define WORDVIEW_TESTING_SHELL_TEST_FILES_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/memory/memory_machine.h"
#include "shell/message_table.h"
#include "shell/settings.h"
#include "shell/settings_file.h"

namespace wordview {

// "Message 1" .. "Message <count>" on lines of their own, the sentinel and two headings
// (indent 4 "Heading one", indent 6 "Heading two").
inline std::string MessageFileText(int count = 45) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "Message " + std::to_string(n) + "\r\n";
  return text + "X999\r\n4,Heading one\r\n6,Heading two\r\n";
}

// The eleven settings fields A to K on lines of their own.
inline std::string SettingsFileText() {
  std::string text;
  for (char c = 'A'; c <= 'K'; ++c) text += std::string(1, c) + "\r\n";
  return text;
}

// Both shell data files in the machine's current directory.
inline void InstallShellFiles(MemoryMachine& machine) {
  machine.files.files[kMessageFileName] = MessageFileText();
  machine.files.files[kSettingsFileName] = SettingsFileText();
}

// Data files whose every read fails as a broken disk would, with code 71.
class FailingFiles : public DataFiles {
 public:
  std::optional<std::string> ReadWholeFile(const std::string&) override {
    throw PlatformError(71, "read failed");
  }
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string&) override { return nullptr; }
};

// The machine's platform with other data files in place of its own.
inline Platform WithFiles(MemoryMachine& machine, DataFiles& files) {
  Platform platform = machine.platform();
  return Platform{platform.screen,
                  platform.keyboard,
                  platform.printer,
                  platform.handOff,
                  platform.launcher,
                  platform.clock,
                  files};
}

}  // namespace wordview

#endif  // WORDVIEW_TESTING_SHELL_TEST_FILES_H_
