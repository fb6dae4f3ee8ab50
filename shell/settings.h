// The four texts of INIT.DAT that are not numbered messages, and their loader.
#ifndef WORDVIEW_SHELL_SETTINGS_H_
#define WORDVIEW_SHELL_SETTINGS_H_

#include <string>

namespace wordview {

struct Program;

struct Settings {
  std::string messagePrefix;  // field 1: in front of every text on the message line
  std::string fatalPrefix;    // field 8: in front of the error code of the fatal report
  std::string fatalSuffix;    // field 9: after the step number of the fatal report
  std::string infoText;       // field 10: the information line (Ctrl+A)
};

// Reads the 11 fields of INIT.DAT, all or nothing. Raises ProgramError 53 when the file is
// missing, 62 when it holds fewer than 11 fields; the settings then stay empty.
void SettingsLoader(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_SETTINGS_H_
