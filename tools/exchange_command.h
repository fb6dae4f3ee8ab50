// The commands of `wordview-data` that take a collection out into the formats other programs
// read (export), put it back from them (import), search it (find) and print one entry (show).
#ifndef WORDVIEW_TOOLS_EXCHANGE_COMMAND_H_
#define WORDVIEW_TOOLS_EXCHANGE_COMMAND_H_

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "tools/collection_files.h"

namespace wordview::tools {

// The bytes of a collection's two files in `directory`, or nothing with the reason in
// `failure` when the word file cannot be read. A missing text file reads as the empty file the
// program creates.
std::optional<CollectionFiles> ReadCollectionFiles(const std::filesystem::path& directory,
                                                   char letter, std::string& failure);

// A collection's two files in `directory` read back into a source, as `dump` shows them, or
// nothing with the reason in `failure` when the word file cannot be read. A missing text file
// reads as the empty file the program creates.
std::optional<DumpedCollection> ReadPackageCollection(const std::filesystem::path& directory,
                                                      char letter, std::string& failure);

// Each runs one command with its arguments after the command's name; the code page is the
// package's. Returns the exit code.
int RunExport(std::vector<std::string> args, const CodePage& page, std::ostream& out,
              std::ostream& err);
int RunImport(std::vector<std::string> args, const CodePage& page, std::ostream& err);
int RunFind(std::vector<std::string> args, const CodePage& page, std::ostream& out,
            std::ostream& err);
int RunShow(std::vector<std::string> args, const CodePage& page, std::ostream& out,
            std::ostream& err);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_EXCHANGE_COMMAND_H_
