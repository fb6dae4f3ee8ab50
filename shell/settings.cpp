#include "shell/settings.h"

#include <array>
#include <string>

#include "shell/data_file.h"
#include "shell/field_reader.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {
namespace {

constexpr int kSettingsFields = 11;

}  // namespace

void SettingsLoader(Program& program) {
  // The message file was read whole, so no file is left open here to close.
  SequentialFieldReader reader(ReadDataFile(program, kSettingsFileName, Step::kSettingsFileOpen));
  // All eleven fields are taken before any setting is stored, so a short file leaves the
  // settings as they were (empty at start). Nothing after field 11 is read.
  std::array<std::string, kSettingsFields + 1> fields;  // 1-based
  try {
    for (int field = 1; field <= kSettingsFields; ++field) fields[field] = reader.ReadString();
  } catch (const FieldError& error) {
    throw ProgramError(error.code(), Step::kSettingsFieldRead, kSettingsFileName);
  }

  Settings& settings = program.settings;
  settings.messagePrefix = std::move(fields[1]);
  settings.fatalPrefix = std::move(fields[8]);
  settings.fatalSuffix = std::move(fields[9]);
  settings.infoText = std::move(fields[10]);
}

}  // namespace wordview
