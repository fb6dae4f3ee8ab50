/*
 * Writes each field on its own line and returns bytes only if every field and the count are
 * acceptable.
 */
#include "shell/settings_file_writer.h"

#include "shell/settings_file.h"

namespace wordview {

WrittenFile WriteSettingsFile(const std::vector<std::string>& fields) {
  WrittenFile file;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    AppendFieldLine(fields[i], "field " + std::to_string(i + 1), file);
  }
  // Checked after the loop, so a wrong count is reported along with any bad fields.
  if (fields.size() != kSettingsFieldCount) {
    file.errors.push_back("INIT.DAT needs " + std::to_string(kSettingsFieldCount) +
                          " fields, not " + std::to_string(fields.size()));
  }
  if (!file.errors.empty()) file.bytes.clear();
  return file;
}

}  // namespace wordview
