#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace wordview {
namespace {

struct Target {
  const char* name;
  void (*entry)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
    {"field_reader", FuzzFieldReader},
    {"message_table", FuzzMessageTable},
    {"settings", FuzzSettings},
};

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::exists(directory)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

// Every seed and every kept crash input of every target runs through the same entry as in
// the fuzz programs; only a ProgramError or FieldError may end it.
TEST(FuzzInputsTest, SeedsAndRegressionsEndOnlyInProgramErrors) {
  const std::filesystem::path fuzz = std::filesystem::path(WORDVIEW_SOURCE_DIR) / "fuzz";
  for (const Target& target : kTargets) {
    std::vector<std::filesystem::path> seeds = FilesUnder(fuzz / "corpus" / target.name);
    EXPECT_FALSE(seeds.empty()) << "no seeds found for " << target.name;
    std::vector<std::filesystem::path> inputs = seeds;
    for (const auto& path : FilesUnder(fuzz / "regressions" / target.name)) inputs.push_back(path);
    for (const auto& path : inputs) {
      std::ifstream in(path, std::ios::binary);
      const std::string input{std::istreambuf_iterator<char>(in), {}};
      try {
        RunFuzzEntry(target.entry, input);
      } catch (const std::exception& error) {
        ADD_FAILURE() << target.name << " on " << path << ": " << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace wordview
