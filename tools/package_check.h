// `wordview-data check`: looks over the six data files of a package directory for every
// condition that would stop the program or make it show wrongly, and says for each where it is
// and what the user would see.
#ifndef WORDVIEW_TOOLS_PACKAGE_CHECK_H_
#define WORDVIEW_TOOLS_PACKAGE_CHECK_H_

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "tools/collection_files.h"
#include "tools/data_source.h"

namespace wordview::tools {

// One thing wrong with a package: the file, the place in it ("message 22", "entry 7 (WORD)",
// or empty for the whole file) and what it does to the program. A finding about one entry of
// a word file also carries the entry's number, so that a build can name its source line.
// A note is said the same way but is something the user should know that neither stops the
// program nor is wrong in the files: it leaves the package clean.
struct Finding {
  std::string file;
  std::string where;
  std::string what;
  std::size_t entry = 0;  // 1-based; 0 when the finding is not about one entry
  bool note = false;

  bool operator==(const Finding&) const = default;
};

// "FILE: where: what", the form in which the tool reports a finding; a note is
// "note: FILE: where: what".
std::string FormatFinding(const Finding& finding);

// Whether any of `findings` is more than a note.
bool AnyFault(const std::vector<Finding>& findings);

// Checks the package in `directory`, written in code page `page`; no findings but notes
// means the package is clean. A finding quotes the package's texts as its bytes.
std::vector<Finding> CheckPackage(const std::filesystem::path& directory,
                                  const CodePage& page = CodePage437());

// What the check would report about the two files built from a collection source, each in
// the form of a build error: "line N: entry K (WORD): what" with the source line of the entry,
// or "what" alone for the collection as a whole. A build refuses a source that has any
// errors, and tells the notes.
struct BuiltCollectionCheck {
  std::vector<std::string> errors;
  std::vector<std::string> notes;
};
BuiltCollectionCheck CheckBuiltCollection(const DataSource& source, const CollectionFiles& files);

// The same for the file built from a messages or settings source: "line N: message K (what it
// is for): what" or "line N: heading K: what", or "what" alone for the file as a whole. The
// messages are measured with an empty message prefix, the least INIT.DAT can put in front of
// them, so that what is refused is wrong with every settings file.
std::vector<std::string> CheckBuiltTexts(const DataSource& source, const std::string& bytes);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PACKAGE_CHECK_H_
