#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace wordview {
namespace {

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
  for (const FuzzTarget& target : FuzzTargets()) {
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

// make fuzz-smoke runs one target for each directory of seeds: each directory must name a
// target, and each target have its directory.
TEST(FuzzInputsTest, EverySeedDirectoryIsATarget) {
  const std::filesystem::path corpus = std::filesystem::path(WORDVIEW_SOURCE_DIR) / "fuzz/corpus";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    EXPECT_NE(FuzzEntryNamed(entry.path().filename().string()), nullptr)
        << entry.path() << " names no fuzz target";
  }
  for (const FuzzTarget& target : FuzzTargets()) {
    EXPECT_TRUE(std::filesystem::is_directory(corpus / target.name))
        << "no seed directory for " << target.name;
  }
}

}  // namespace
}  // namespace wordview
