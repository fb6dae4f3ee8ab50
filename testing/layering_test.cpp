// The house rules of the source tree: each folder of the program includes only its own layer
// and those below it (the platform, the records, the screen toolkit, the library, the menus,
// the run loop and the executable, both in app/), nothing of the program reaches into the
// tools or the test support, the Program context includes plain records and no reader, the
// program's own code never includes GoogleTest nor a file format's writer, and the root holds
// only build files and docs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wordview {
namespace {

namespace fs = std::filesystem;

// Above every layer of the program: what the program itself must never include.
constexpr int kOutsideProgram = 100;

// The plain record headers that shell/program.h gathers: they sit in their subsystem's
// folder but belong to the records' layer, just above the platform.
const std::set<std::string> kRecordHeaders = {
    "screen/screen_state.h",
    "library/library_state.h",
    "library/collection_format.h",
    "menus/menu_state.h",
};

// The layer of a file of the tree, by its path relative to the source folder.
int LayerOf(const std::string& path) {
  static const std::map<std::string, int> kFolderLayers = {
      {"platform", 0}, {"shell", 1}, {"screen", 2}, {"library", 3}, {"menus", 4}, {"app", 6},
  };
  if (kRecordHeaders.contains(path)) return 1;
  // The run loop sits in app/ below the executable's own pieces (the command line, the
  // installed demo, the words on stderr): those build on it, never it on them.
  if (path == "app/run.h" || path == "app/run.cpp") return 5;
  const std::string folder = path.substr(0, path.find('/'));
  auto found = kFolderLayers.find(folder);
  return found == kFolderLayers.end() ? kOutsideProgram : found->second;
}

bool IsTest(const std::string& path) {
  return path.ends_with("_test.cpp");
}

struct Include {
  std::string header;
  bool system = false;  // <...> rather than "..."
};

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> includes;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("#include ")) continue;
    const std::string target = line.substr(9);
    if (target.size() < 2) continue;
    const char close = target[0] == '"' ? '"' : '>';
    const std::size_t end = target.find(close, 1);
    if (end == std::string::npos) continue;
    includes.push_back({target.substr(1, end - 1), target[0] == '<'});
  }
  return includes;
}

// Every source file of the program's folders, relative to the source folder.
std::vector<std::string> ProgramSources() {
  const fs::path root = WORDVIEW_SOURCE_DIR;
  std::vector<std::string> sources;
  for (const char* folder : {"platform", "shell", "screen", "library", "menus", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
        sources.push_back(entry.path().lexically_relative(root).string());
      }
    }
  }
  return sources;
}

// One finding for every include that goes up the layers. A test beside the code may also use
// the shared test support.
std::vector<std::string> UpwardIncludes(const std::string& path,
                                        const std::vector<Include>& includes) {
  std::vector<std::string> found;
  for (const Include& include : includes) {
    if (include.system) continue;
    if (IsTest(path) && include.header.starts_with("testing/")) continue;
    if (LayerOf(include.header) > LayerOf(path)) {
      found.push_back(path + " includes " + include.header);
    }
  }
  return found;
}

TEST(LayeringTest, NoFolderOfTheProgramIncludesOneAboveIt) {
  std::vector<std::string> findings;
  for (const std::string& path : ProgramSources()) {
    for (const std::string& finding :
         UpwardIncludes(path, IncludesOf(fs::path(WORDVIEW_SOURCE_DIR) / path))) {
      findings.push_back(finding);
    }
  }
  EXPECT_TRUE(findings.empty()) << testing::PrintToString(findings);
}

// The rule itself, on includes that break it and includes that keep it.
TEST(LayeringTest, TheRuleFindsAnIncludeThatGoesUp) {
  struct Case {
    const char* includer;
    const char* header;
    bool upward;
  };
  const Case kCases[] = {
      {"shell/run.cpp", "menus/main_menu.h", true},
      {"library/test_collection.h", "tools/collection_files.h", true},
      {"platform/printer/demo_listing_test.cpp", "library/printing.h", true},
      {"shell/program.h", "menus/menu_state.h", false},
      {"shell/program.h", "library/word_list.h", true},
      {"menus/main_menu.cpp", "library/word_list.h", false},
      {"screen/boxes_test.cpp", "testing/test_package.h", false},
      {"screen/boxes.cpp", "testing/test_package.h", true},
      {"app/main.cpp", "platform/unix/handoff_file.h", false},
      {"app/main.cpp", "app/run.h", false},
      {"app/run.cpp", "app/command_line.h", true},
      {"app/run.cpp", "menus/main_menu.h", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(UpwardIncludes(c.includer, {{c.header}}).size(), c.upward ? 1u : 0u)
        << c.includer << " -> " << c.header;
  }
}

// Whether a header is one of the program's readers: a file's parser (the *_file.h headers,
// the field reader) or the keyboard's.
bool IsReader(const std::string& header) {
  return header.ends_with("_file.h") || header.ends_with("_reader.h");
}

// The Program context gathers plain records: nothing it includes, however far down, is a
// reader, so that a record never drags a parser into whatever uses the context.
TEST(LayeringTest, TheProgramContextIncludesRecordsOnly) {
  const fs::path root = WORDVIEW_SOURCE_DIR;
  std::set<std::string> reached;
  std::vector<std::string> pending = {"shell/program.h"};
  std::vector<std::string> readers;
  while (!pending.empty()) {
    const std::string header = pending.back();
    pending.pop_back();
    if (!reached.insert(header).second) continue;
    if (IsReader(header)) readers.push_back(header);
    for (const Include& include : IncludesOf(root / header)) {
      if (!include.system) pending.push_back(include.header);
    }
  }
  EXPECT_TRUE(reached.contains("shell/message_table.h")) << "the walk did not follow includes";
  EXPECT_TRUE(readers.empty()) << testing::PrintToString(readers);
}

TEST(LayeringTest, TheProgramsOwnCodeLinksNoTestFramework) {
  std::vector<std::string> findings;
  for (const std::string& path : ProgramSources()) {
    if (IsTest(path)) continue;
    for (const Include& include : IncludesOf(fs::path(WORDVIEW_SOURCE_DIR) / path)) {
      if (include.header.starts_with("gtest/") || include.header.starts_with("gmock/")) {
        findings.push_back(path + " includes " + include.header);
      }
    }
  }
  EXPECT_TRUE(findings.empty()) << testing::PrintToString(findings);
}

// The writers of the file formats sit beside their readers but belong to the tools and the
// tests: nothing wordview itself is built from includes one, so it links none.
TEST(LayeringTest, TheProgramIncludesNoWriter) {
  std::vector<std::string> findings;
  for (const std::string& path : ProgramSources()) {
    if (IsTest(path) || path.find("_writer.") != std::string::npos) continue;
    for (const Include& include : IncludesOf(fs::path(WORDVIEW_SOURCE_DIR) / path)) {
      if (include.header.ends_with("_writer.h"))
        findings.push_back(path + " includes " + include.header);
    }
  }
  EXPECT_TRUE(findings.empty()) << testing::PrintToString(findings);
}

TEST(LayeringTest, TheRootHoldsOnlyBuildFilesAndDocs) {
  std::vector<std::string> sources;
  for (const auto& entry : fs::directory_iterator(WORDVIEW_SOURCE_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() &&
        (extension == ".cpp" || extension == ".h" || extension == ".c")) {
      sources.push_back(entry.path().filename().string());
    }
  }
  EXPECT_TRUE(sources.empty()) << testing::PrintToString(sources);
}

}  // namespace
}  // namespace wordview
