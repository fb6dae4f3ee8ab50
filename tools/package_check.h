// `wordview-data check`: looks over the six data files of a package directory for every
// condition that would stop the program or make it show wrongly, and says for each where it is
// and what the user would see.
#ifndef WORDVIEW_TOOLS_PACKAGE_CHECK_H_
#define WORDVIEW_TOOLS_PACKAGE_CHECK_H_

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace wordview::tools {

// One thing wrong with a package: the file, the place in it ("message 22", "entry 7 (WORD)",
// or empty for the whole file) and what it does to the program.
struct Finding {
  std::string file;
  std::string where;
  std::string what;

  bool operator==(const Finding&) const = default;
};

// "FILE: where: what", the form in which the tool reports a finding.
std::string FormatFinding(const Finding& finding);

// Checks the package in `directory`, written in code page `page`; no findings means the
// package is clean. A finding quotes the package's texts as its bytes.
std::vector<Finding> CheckPackage(const std::filesystem::path& directory,
                                  const CodePage& page = CodePage437());

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PACKAGE_CHECK_H_
