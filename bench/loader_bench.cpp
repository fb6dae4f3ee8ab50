// Loading a large collection D side by side with a bare split of its word file: wordview's
// LoadWordList reading the word file of 30,000 entries from a directory into the word list
// (what the key that asks for the collection waits for before its first page), and beside it
// a program reading the same file and splitting it into lines and fields, keeping each word.
// Run it with `make bench-loader`, or: build/bench/loader_bench [ROUNDS [ENTRIES]]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/large_collection.h"
#include "bench/side_by_side.h"
#include "library/collection_format.h"
#include "library/word_list.h"
#include "platform/memory/memory_machine.h"
#include "platform/unix/directory_files.h"
#include "shell/program.h"

namespace {

using wordview::bench::Measure;
using wordview::bench::Timed;

// The split: every line into its comma-separated fields, the word kept as a string and the
// nine numbers as numbers.
struct SplitEntry {
  std::string word;
  short numbers[9] = {};
};

std::size_t Split(const std::string& bytes, std::vector<SplitEntry>& entries) {
  entries.clear();
  std::string_view rest(bytes);
  while (!rest.empty() && rest.front() != '\x1a') {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    SplitEntry entry;
    std::size_t comma = line.rfind(',', line.size());
    // The word may hold a comma between quotes: the nine numbers are taken from the end.
    std::size_t cut = line.size();
    for (int field = 8; field >= 0 && comma != std::string_view::npos; --field) {
      std::from_chars(line.data() + comma + 1, line.data() + cut, entry.numbers[field]);
      cut = comma;
      comma = comma == 0 ? std::string_view::npos : line.rfind(',', comma - 1);
    }
    entry.word.assign(line.substr(0, cut));
    entries.push_back(std::move(entry));
  }
  return entries.size();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 51;
  int entries = argc > 2 ? std::atoi(argv[2]) : 30000;
  std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                    ("wordview-loader-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  std::ofstream(directory / wordview::kCollectionDWordFile, std::ios::binary)
      << wordview::bench::LargeWordFile(entries);
  std::ofstream(directory / wordview::kCollectionDTextFile, std::ios::binary)
      << wordview::bench::LargeTextFile(wordview::kCollectionDLineWidth);

  wordview::MemoryMachine machine;
  wordview::DirectoryFiles files(directory.string());
  wordview::Platform platform = machine.WithFiles(files);
  wordview::Program program(platform);
  program.shell.requestCode = wordview::kCollectionDCode;
  program.words.wordFileName = wordview::kCollectionDWordFile;
  program.words.textFileName = wordview::kCollectionDTextFile;
  program.words.textLineWidth = wordview::kCollectionDLineWidth;

  std::vector<SplitEntry> split;
  std::size_t splitCount = 0;
  std::printf("loading collection D of %d entries (%ju bytes of word file), per load\n", entries,
              static_cast<std::uintmax_t>(
                  std::filesystem::file_size(directory / wordview::kCollectionDWordFile)));
  wordview::bench::SideBySide(
      "30,000 entries: the word list loaded", "a bare split of the word file", rounds, 1.0,
      Timed(Measure::kWall,
            [&] {
              program.words.loadedCollection = 0;  // so that every load reads the file
              wordview::LoadWordList(program);
            }),
      Timed(Measure::kWall, [&] {
        std::optional<std::string> bytes = files.ReadWholeFile(wordview::kCollectionDWordFile);
        splitCount = Split(*bytes, split);
      }));
  if (program.words.entryCount != entries || splitCount != static_cast<std::size_t>(entries)) {
    std::printf("    wrong entry count: %d loaded, %zu split\n", program.words.entryCount,
                splitCount);
  }
  std::filesystem::remove_all(directory);
  return 0;
}
