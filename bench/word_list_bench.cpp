// Loading a large word file: how fast LoadWordList turns a word file into the word list, in
// entries and bytes per second, and how much memory the loaded list takes beside the file.
// Figures are meaningful in an optimised build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target benchmarks && build-release/bench/word_list_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>

#include "library/word_list.h"
#include "platform/memory/memory_machine.h"
#include "shell/program.h"

namespace wordview {
namespace {

constexpr int kEntries = 30000;

// A word file shaped like the package's: words of 2 to 14 capitals (some with a blank, some
// quoted with a comma inside), 1 to 24 lines in up to eight records, one entry per line.
std::string GenerateWordFile(int entries) {
  std::mt19937 random(1234);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string bytes;
  int nextRecord = 1;
  for (int i = 0; i < entries; ++i) {
    std::string word;
    int length = pick(2, 14);
    for (int c = 0; c < length; ++c) word += static_cast<char>('A' + pick(0, 25));
    int shape = pick(0, 19);
    if (shape == 0) word[static_cast<std::size_t>(length / 2)] = ' ';
    if (shape == 1) word = "\"" + word + ", " + word.substr(0, 3) + "\"";
    int lines = pick(1, 24);
    int records = (lines + 2) / 3;
    bytes += word + "," + std::to_string(lines);
    for (int k = 1; k <= 8; ++k) {
      bytes += ",";
      bytes += k <= records ? std::to_string(nextRecord++ % 32000 + 1) : "0";
    }
    bytes += "\r\n";
  }
  bytes += "\x1a";
  return bytes;
}

// The bytes the loaded list occupies: the arrays as allocated and the words' own storage
// beyond the room every string carries inside itself.
std::size_t WordListBytes(const WordList& words) {
  std::size_t bytes = words.entryWord.capacity() * sizeof(std::string) +
                      words.entryLineCount.capacity() * sizeof(int16_t) +
                      words.entryTextRefs.capacity() * sizeof(words.entryTextRefs[0]);
  const std::size_t inlineRoom = std::string().capacity();
  for (const std::string& word : words.entryWord) {
    if (word.capacity() > inlineRoom) bytes += word.capacity() + 1;
  }
  return bytes;
}

void BM_LoadWordList(benchmark::State& state) {
  const std::string file = GenerateWordFile(kEntries);
  MemoryMachine machine;
  machine.files.files[kCollectionDWordFile] = file;
  Program program(machine.platform());
  program.shell.requestCode = kCollectionDCode;
  program.words.wordFileName = kCollectionDWordFile;
  program.words.textFileName = kCollectionDTextFile;
  program.words.textLineWidth = kCollectionDLineWidth;

  for (auto _ : state) {
    program.words.loadedCollection = 0;  // so that every pass reads the file
    LoadWordList(program);
    benchmark::DoNotOptimize(program.words.entryCount);
  }
  if (program.words.entryCount != kEntries) state.SkipWithError("wrong entry count");

  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  state.counters["entries/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kEntries, benchmark::Counter::kIsRate);
  const std::size_t listBytes = WordListBytes(program.words);
  state.counters["file_bytes"] = static_cast<double>(file.size());
  state.counters["list_bytes"] = static_cast<double>(listBytes);
  state.counters["list/file"] = static_cast<double>(listBytes) / static_cast<double>(file.size());
}
BENCHMARK(BM_LoadWordList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordview

BENCHMARK_MAIN();
