/*
 * Renders a screen snapshot to text and compares it byte for byte with a file under the source
 * tree. The environment is consulted first: in update mode the file is overwritten and nothing is
 * compared. Otherwise a missing or differing file fails the assertion, and the rendered text is
 * left beside it.
 */
#include "testing/screen_golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wordview {

namespace {

std::string SourcePath(const std::string& path) {
  return std::string(WORDVIEW_SOURCE_DIR) + "/" + path;
}

bool WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

// Line and column (both 1-based, the column counted in bytes) of the first difference.
std::pair<int, int> FirstDifference(const std::string& expected, const std::string& actual) {
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    if (expected[i] != actual[i]) return {line, column};
    if (expected[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

testing::AssertionResult MatchesGolden(const ScreenSnapshot& screen, const std::string& path) {
  const std::string actual = RenderScreen(screen);
  const std::string file = SourcePath(path);
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    // CI counts as set whatever its value, even an empty one, and the refusal comes before
    // anything is written.
    if (std::getenv("CI") != nullptr) {
      return testing::AssertionFailure() << "UPDATE_GOLDEN is refused under CI";
    }
    if (!WriteFile(file, actual)) return testing::AssertionFailure() << "cannot write " << file;
    return testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    WriteFile(file + ".actual", actual);
    return testing::AssertionFailure()
           << "no expected screen " << path << "; the screen got is in " << path << ".actual";
  }
  std::stringstream content;
  content << in.rdbuf();
  const std::string expected = content.str();
  if (expected == actual) return testing::AssertionSuccess();
  WriteFile(file + ".actual", actual);
  auto [line, column] = FirstDifference(expected, actual);
  const char* section = line <= 25 ? "character row" : line <= 51 ? "attribute row" : "line";
  int shown = line <= 25 ? line : line <= 51 ? line - 26 : line;
  return testing::AssertionFailure()
         << path << " differs first at " << section << " " << shown << ", column " << column - 1
         << "; the screen got is in " << path << ".actual\n"
         << actual;
}

}  // namespace wordview
