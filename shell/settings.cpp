#include "shell/settings.h"

#include <string>

#include "shell/data_file.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "shell/settings_file.h"

namespace wordview {

void SettingsLoader(Program& program) {
  // The message file was read whole, so no file is left open here to close.
  SettingsFileContents contents =
      ParseSettingsFile(ReadDataFile(program, kSettingsFileName, Step::kSettingsFileOpen));
  // All eleven fields are taken before any setting is stored, so a short file leaves the
  // settings as they were (empty at start).
  if (contents.stop)
    throw ProgramError(contents.stop->code, Step::kSettingsFieldRead, kSettingsFileName);

  auto field = [&contents](int number) -> std::string& {
    return contents.fields[static_cast<std::size_t>(number - 1)];
  };
  Settings& settings = program.settings;
  settings.messagePrefix = std::move(field(kSettingsMessagePrefixField));
  settings.fatalPrefix = std::move(field(kSettingsFatalPrefixField));
  settings.fatalSuffix = std::move(field(kSettingsFatalSuffixField));
  settings.infoText = std::move(field(kSettingsInfoTextField));
}

}  // namespace wordview
