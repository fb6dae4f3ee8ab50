/*
 * Builds an ordered list of candidate folders from environment variables and looks packages up in
 * it. PackageFolders never touches the disk, so its list may name folders that do not exist.
 * FindPackage and ListPackages each build the list afresh on every call, and both give a name to
 * the earliest folder holding it, a rule they must keep sharing.
 */
#include "platform/unix/package_search.h"

#include <algorithm>
#include <system_error>

namespace wordview {

namespace fs = std::filesystem;

namespace {

constexpr char kPackagesBelowData[] = "wordview/packages";

// A variable's value, null where it is unset or empty (the base directory rules treat both
// alike).
const char* Variable(const VariableLookup& environment, const char* name) {
  const char* value = environment ? environment(name) : nullptr;
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::vector<fs::path> PackageFolders(const VariableLookup& environment) {
  std::vector<fs::path> folders;
  fs::path userData;
  // A relative XDG_DATA_HOME is treated like an unset one: HOME is tried next.
  if (const char* dataHome = Variable(environment, "XDG_DATA_HOME");
      dataHome != nullptr && *dataHome == '/') {
    userData = dataHome;
  } else if (const char* home = Variable(environment, "HOME"); home != nullptr && *home == '/') {
    userData = fs::path(home) / ".local/share";
  }
  if (!userData.empty()) folders.push_back(userData / kPackagesBelowData);
  const char* dataDirs = Variable(environment, "XDG_DATA_DIRS");
  std::string_view dirs = dataDirs != nullptr ? dataDirs : "/usr/local/share:/usr/share";
  while (!dirs.empty()) {
    std::size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty() && dir.front() == '/') folders.push_back(fs::path(dir) / kPackagesBelowData);
    // The last piece needs its own case: npos + 1 wraps to 0, so substr would return the same text
    // again and the loop would never end.
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return folders;
}

std::optional<fs::path> FindPackage(std::string_view name, const VariableLookup& environment) {
  for (const fs::path& folder : PackageFolders(environment)) {
    std::error_code error;
    // Joining an absolute name would replace `folder` entirely, hence the precondition on `name`.
    fs::path package = folder / name;
    if (fs::is_directory(package, error)) return package;
  }
  return std::nullopt;
}

std::vector<FoundPackage> ListPackages(const VariableLookup& environment) {
  std::vector<FoundPackage> found;
  for (const fs::path& folder : PackageFolders(environment)) {
    std::error_code error;
    // A folder that cannot be opened sets `error` and yields an empty range, so the search moves
    // on.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      std::string name = entry.path().filename().string();
      std::error_code kindError;
      if (!PackageNameFault(name).empty() || !entry.is_directory(kindError)) continue;
      // Folders come in search order, so a name already in `found` belongs to an earlier folder
      // and wins.
      bool shadowed = std::any_of(found.begin(), found.end(),
                                  [&name](const FoundPackage& p) { return p.name == name; });
      if (!shadowed) found.push_back(FoundPackage{name, entry.path()});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const FoundPackage& a, const FoundPackage& b) { return a.name < b.name; });
  return found;
}

}  // namespace wordview
