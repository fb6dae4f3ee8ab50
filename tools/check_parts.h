// The pieces of the package check, one per kind of file, shared by package_check.cpp.
#ifndef WORDVIEW_TOOLS_CHECK_PARTS_H_
#define WORDVIEW_TOOLS_CHECK_PARTS_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/error_codes.h"
#include "tools/data_source.h"
#include "tools/package_check.h"

namespace wordview::tools {

// "error 62 (the file ends too early)": a code as the findings name it, in the words of the
// program's error table, which the manual's list is checked against.
inline std::string ErrorWords(int code) {
  return "error " + std::to_string(code) + " (" + std::string(ErrorMeaning(code)) + ")";
}

// What the program would load from RODARIZA.DAT and INIT.DAT, as far as the checks of the
// other files need it.
struct LoadedTexts {
  std::vector<std::string> messages;  // messages 1..50; index 0 unused; missing ones empty
  std::string headingTexts[2];
  int headingIndents[2] = {0, 0};
  bool headingsRead = false;
  bool loaded = false;  // the program gets past loading RODARIZA.DAT
  std::string messagePrefix;
};

// Reads RODARIZA.DAT as the program loads it, reporting what stops the load or leaves messages
// out. Fills the messages and headings into `texts`.
void CheckMessageFile(const std::string& bytes, LoadedTexts& texts, std::vector<Finding>& findings);

// Reads INIT.DAT as the program loads it. Fills the message prefix into `texts`.
void CheckSettingsFile(const std::string& bytes, LoadedTexts& texts,
                       std::vector<Finding>& findings);

// Checks every message against the place on the screen or on paper where it is shown.
// REQUIRES: texts.loaded (a file the program cannot load would give only empty messages).
void CheckMessageLayout(const LoadedTexts& texts, std::vector<Finding>& findings);

// Checks the word file and text file of collection 'D' or 'R'. `textFile` is nothing when the
// text file is missing (the program then creates it empty; that is reported by the caller).
void CheckCollection(char letter, const std::string& wordFile,
                     const std::optional<std::string>& textFile, std::vector<Finding>& findings);

// Reports every text of a dumped file that uses a code `page` leaves undefined, once per
// text.
void CheckCodePage(const std::string& file, const DataSource& source, const CodePage& page,
                   std::vector<Finding>& findings);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_CHECK_PARTS_H_
