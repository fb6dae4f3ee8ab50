// The message file RODARIZA.DAT and the settings file INIT.DAT: building them from their
// sources and reading them back. Both are sequential files of fields, one field to a line,
// lines ending CR LF; the message file ends its messages with the sentinel X999 and follows
// it with the two headings (an indent and a text each).
#ifndef WORDVIEW_TOOLS_MESSAGE_FILES_H_
#define WORDVIEW_TOOLS_MESSAGE_FILES_H_

#include <string>
#include <vector>

#include "shell/field_writer.h"
#include "shell/message_file.h"
#include "shell/settings_file.h"
#include "tools/data_source.h"

namespace wordview::tools {

// The bytes of one built file, or every reason it could not be built.
using BuiltFile = WrittenFile;

// Builds RODARIZA.DAT. Refuses more than 50 messages, a message equal to the sentinel, and
// values no field can carry.
BuiltFile BuildMessageFile(const DataSource& source);

// Builds INIT.DAT from its 11 fields.
BuiltFile BuildSettingsFile(const DataSource& source);

// A source read back from a file, or why it could not be read.
struct DumpedSource {
  DataSource source;
  std::vector<std::string> errors;
};

// Reads RODARIZA.DAT back as the program loads it (through ParseMessageFile).
DumpedSource DumpMessageFile(const std::string& bytes);

// Reads INIT.DAT back: its first 11 fields (through ParseSettingsFile).
DumpedSource DumpSettingsFile(const std::string& bytes);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_MESSAGE_FILES_H_
