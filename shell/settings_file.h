// The format of INIT.DAT and its one parser: eleven string fields, read all or nothing.
// The program's loader, the package checker and the dump all read the file through
// ParseSettingsFile and word its result their own way.
#ifndef WORDVIEW_SHELL_SETTINGS_FILE_H_
#define WORDVIEW_SHELL_SETTINGS_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/field_reader.h"

namespace wordview {

inline constexpr char kSettingsFileName[] = "INIT.DAT";
inline constexpr int kSettingsFieldCount = 11;

// The fields the program uses, 1-based.
inline constexpr int kSettingsMessagePrefixField = 1;
inline constexpr int kSettingsFatalPrefixField = 8;
inline constexpr int kSettingsFatalSuffixField = 9;
inline constexpr int kSettingsInfoTextField = 10;

// The fields read, field 1 first: all eleven, or those before the stop. Nothing after field
// 11 is read.
struct SettingsFileContents {
  std::vector<std::string> fields;
  std::optional<FileStop> stop;
};

SettingsFileContents ParseSettingsFile(std::string_view bytes);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_SETTINGS_FILE_H_
