// Reading and writing the files of a package directory. Files are found as the program finds
// them: by their exact name first, then without regard to letter case.
#ifndef WORDVIEW_TOOLS_PACKAGE_FILES_H_
#define WORDVIEW_TOOLS_PACKAGE_FILES_H_

#include <filesystem>
#include <optional>
#include <string>

namespace wordview::tools {

// The path of the package file `name` in `directory`, or nothing when there is none.
std::optional<std::filesystem::path> FindPackageFile(const std::filesystem::path& directory,
                                                     const std::string& name);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes a whole file; false when it cannot be written.
bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PACKAGE_FILES_H_
