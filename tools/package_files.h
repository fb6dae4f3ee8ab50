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

// The whole content of a file, or nothing when it cannot be read; errno then says why.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes a whole file (created with mode 0666 less the umask, or truncated); false when it
// cannot be written, and errno then says why.
bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// A whole file of at most `limit` bytes, opened without waiting (a FIFO, a device or a
// directory is refused at once), or nothing with the reason in `failure`, as the tools print it.
std::optional<std::string> ReadBoundedFile(const char* program, const std::filesystem::path& path,
                                           std::size_t limit, std::string& failure);

// The message for a failed file operation with the system's reason, as the tools print it:
// "wordview-data: cannot write /x/y: No such file or directory".
std::string FileFailure(const char* program, const std::string& what,
                        const std::filesystem::path& path, int error);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PACKAGE_FILES_H_
