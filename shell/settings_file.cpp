/*
 * Reads string fields until eleven are held or one fails, keeping those before the failure.
 */
#include "shell/settings_file.h"

namespace wordview {

SettingsFileContents ParseSettingsFile(std::string_view bytes) {
  SettingsFileContents contents;
  SequentialFieldReader reader{bytes};
  while (static_cast<int>(contents.fields.size()) < kSettingsFieldCount) {
    std::size_t place = reader.position();
    try {
      contents.fields.push_back(reader.ReadString());
    } catch (const FieldError& error) {
      // Only successful reads are stored, so size + 1 numbers the failed field.
      contents.stop = FileStop{error.code(), static_cast<int>(contents.fields.size()) + 1, place};
      break;
    }
  }
  return contents;
}

}  // namespace wordview
