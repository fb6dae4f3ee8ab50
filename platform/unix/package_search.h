// Packages by name: a package installed for everyone or for one user lives in a folder
// wordview/packages/NAME under the user's data folder ($XDG_DATA_HOME, default
// ~/.local/share) or one of the system's ($XDG_DATA_DIRS, default /usr/local/share and
// /usr/share), looked at in that order, so that a user's own copy of a package comes before
// the one installed for all.
#ifndef WORDVIEW_PLATFORM_UNIX_PACKAGE_SEARCH_H_
#define WORDVIEW_PLATFORM_UNIX_PACKAGE_SEARCH_H_

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordview {

// Looks up an environment variable: its value, or null when it is not set.
using VariableLookup = std::function<const char*(const char*)>;

// The folders that hold packages, in the order they are searched: wordview/packages under
// $XDG_DATA_HOME (or $HOME/.local/share), then under each absolute folder of $XDG_DATA_DIRS
// (or /usr/local/share:/usr/share). Relative entries are left out, as the base directory
// rules ask; without HOME and XDG_DATA_HOME the user's folder is left out.
std::vector<std::filesystem::path> PackageFolders(const VariableLookup& environment);

// Why `name` cannot name a package (empty, a '/' or a '..' in it, which would lead out of
// the packages' folders), as the end of "package name 'NAME' ..."; empty when it can.
inline std::string PackageNameFault(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.find('/') != std::string_view::npos) return "holds a '/'; give the name alone";
  if (name.find("..") != std::string_view::npos) return "holds '..'; give the name alone";
  if (name == ".") return "is no name; give the name alone";
  return "";
}

// A package found by its name.
struct FoundPackage {
  std::string name;
  std::filesystem::path folder;
};

// The folder of the package `name`: the first of PackageFolders that holds a directory of
// that name. REQUIRES: PackageNameFault(name) is empty.
std::optional<std::filesystem::path> FindPackage(std::string_view name,
                                                 const VariableLookup& environment);

// Every package FindPackage would find, each name once with the folder it would run, sorted
// by name.
std::vector<FoundPackage> ListPackages(const VariableLookup& environment);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_PACKAGE_SEARCH_H_
