/*
 * Checks the package search at three levels: the folder list worked out from variables alone, the
 * rule for acceptable names, and lookups in a real directory tree. The variables come from maps
 * handed to EnvironmentOf, so the expected folders are spelled out in each case. The last test
 * runs FindPackage and ListPackages over one tree, so that the two are held to the same answers.
 */
#include "platform/unix/package_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "testing/environment_of.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

namespace fs = std::filesystem;

// Text compares more strictly than paths do: a doubled slash would pass path equality but shows
// here.
std::vector<std::string> Strings(const std::vector<fs::path>& paths) {
  std::vector<std::string> strings;
  for (const fs::path& path : paths) strings.push_back(path.string());
  return strings;
}

TEST(PackageSearchTest, FoldersFollowTheBaseDirectoryRules) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::vector<std::string> folders;
  };
  // In the relative-entries case "rel::/opt/a:" splits into "rel", an empty piece and "/opt/a", of
  // which only the last is kept; the relative "data" gives way to HOME.
  const std::vector<Case> cases = {
      {"defaults",
       {{"HOME", "/home/ann"}},
       {"/home/ann/.local/share/wordview/packages", "/usr/local/share/wordview/packages",
        "/usr/share/wordview/packages"}},
      {"own data folders",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"XDG_DATA_DIRS", "/opt/a:/opt/b"}},
       {"/data/wordview/packages", "/opt/a/wordview/packages", "/opt/b/wordview/packages"}},
      {"empty variables count as unset",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}, {"XDG_DATA_DIRS", ""}},
       {"/home/ann/.local/share/wordview/packages", "/usr/local/share/wordview/packages",
        "/usr/share/wordview/packages"}},
      {"relative entries are left out",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}, {"XDG_DATA_DIRS", "rel::/opt/a:"}},
       {"/home/ann/.local/share/wordview/packages", "/opt/a/wordview/packages"}},
      {"no home", {}, {"/usr/local/share/wordview/packages", "/usr/share/wordview/packages"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Strings(PackageFolders(EnvironmentOf(c.variables))), c.folders) << c.name;
  }
}

TEST(PackageSearchTest, NamesThatWouldLeadOutOfThePackagesAreRefused) {
  struct Case {
    const char* name;
    bool refused;
  };
  // Dots are fine singly, inside or in front of a name. "x..y" could not climb anywhere, but is
  // refused because the check looks for two adjacent dots at any position.
  const Case cases[] = {
      {"demo", false}, {"demo-850", false}, {"a.b", false},  {".hidden", false},
      {"", true},      {".", true},         {"..", true},    {"../demo", true},
      {"a/b", true},   {"/usr", true},      {"demo/", true}, {"x..y", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!PackageNameFault(c.name).empty(), c.refused) << "'" << c.name << "'";
  }
}

// The user's packages come before the system's; a name is found once, in its first folder;
// what is not a folder is no package.
TEST(PackageSearchTest, TheFirstFolderThatHoldsANameHasIt) {
  TempDir dir;
  const std::string user = dir.File("user/wordview/packages");
  const std::string local = dir.File("local/wordview/packages");
  const std::string system = dir.File("system/wordview/packages");
  // "demo" stands in two folders and "notes" in two others, so each pair of neighbours in the
  // search order has a name to contest; "demo-850" is in the last folder only.
  for (const std::string& folder : {user + "/demo", local + "/demo", local + "/notes",
                                    system + "/demo-850", system + "/notes", local}) {
    fs::create_directories(folder);
  }
  dir.Write("system/wordview/packages/not-a-folder", "x");
  // "missing" is never created and sits before "system", so finding "demo-850" shows that an
  // absent folder does not end the search.
  VariableLookup environment =
      EnvironmentOf({{"XDG_DATA_HOME", dir.File("user")},
                     {"XDG_DATA_DIRS",
                      dir.File("local") + ":" + dir.File("missing") + ":" + dir.File("system")}});

  struct Case {
    const char* name;
    std::string folder;  // "" for none
  };
  const std::vector<Case> cases = {
      {"demo", user + "/demo"},
      {"notes", local + "/notes"},
      {"demo-850", system + "/demo-850"},
      {"not-a-folder", ""},
      {"missing", ""},
  };
  for (const Case& c : cases) {
    std::optional<fs::path> found = FindPackage(c.name, environment);
    EXPECT_EQ(found ? found->string() : "", c.folder) << c.name;
  }

  std::vector<std::string> listed;
  for (const FoundPackage& package : ListPackages(environment)) {
    listed.push_back(package.name + " " + package.folder.string());
  }
  // The packages are met as demo, notes, demo-850; sorting by name moves demo-850 ahead of notes,
  // and the shadowed copies of demo and notes do not appear.
  EXPECT_EQ(listed,
            (std::vector<std::string>{"demo " + user + "/demo", "demo-850 " + system + "/demo-850",
                                      "notes " + local + "/notes"}));
}

}  // namespace
}  // namespace wordview
