// Loading a large word file: how fast LoadWordList turns a word file into the word list, in
// entries and bytes per second, and how much memory the loaded list takes beside the file.
// Figures are meaningful in an optimised build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target benchmarks && build-release/bench/word_list_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "bench/large_collection.h"
#include "library/word_list.h"
#include "platform/memory/memory_machine.h"
#include "shell/program.h"

namespace wordview {
namespace {

constexpr int kEntries = 30000;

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
  const std::string file = bench::LargeWordFile(kEntries);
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
