// The writer of the settings file INIT.DAT (settings_file.h reads it): its 11 fields, one to
// a line. The program itself writes no settings file; the tools and the tests do.
#ifndef WORDVIEW_SHELL_SETTINGS_FILE_WRITER_H_
#define WORDVIEW_SHELL_SETTINGS_FILE_WRITER_H_

#include <string>
#include <vector>

#include "shell/field_writer.h"

namespace wordview {

// Refuses (no bytes, every reason) another number of fields than kSettingsFieldCount, and
// texts no field can carry.
WrittenFile WriteSettingsFile(const std::vector<std::string>& fields);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_SETTINGS_FILE_WRITER_H_
