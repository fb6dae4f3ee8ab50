// The files of a package folder as a scripted run sees them: read exactly as the program reads
// them (the same lookup by name and letter case, the same refusals), but never changed: a text
// file the program would create because it is missing is created empty in memory only, so
// that running a script leaves the package as it was.
#ifndef WORDVIEW_TOOLS_SCRIPT_PACKAGE_FOLDER_H_
#define WORDVIEW_TOOLS_SCRIPT_PACKAGE_FOLDER_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/unix/directory_files.h"

namespace wordview::script {

class PackageFolder : public DataFiles {
 public:
  explicit PackageFolder(std::string directory);
  std::optional<std::string> ReadWholeFile(const std::string& name) override;
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string& name) override;

 private:
  std::string directory_;
  DirectoryFiles files_;
};

}  // namespace wordview::script

#endif  // WORDVIEW_TOOLS_SCRIPT_PACKAGE_FOLDER_H_
