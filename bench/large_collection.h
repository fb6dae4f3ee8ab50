// A large collection D for the benchmarks: a word file shaped like the package's (words of 2
// to 14 capitals, some with a blank, some quoted with a comma inside; 1 to 24 lines in up to
// eight records, one entry per line) and a text file of 256-byte records of three lines, so
// that the loader, the viewer and printing can be timed on collections far larger than the
// demo's.
#ifndef WORDVIEW_BENCH_LARGE_COLLECTION_H_
#define WORDVIEW_BENCH_LARGE_COLLECTION_H_

#include <string>

namespace wordview::bench {

// The records the word file's entries refer to: 1 to kLargeCollectionRecords.
inline constexpr int kLargeCollectionRecords = 32000;

// The bytes of a word file of `entries` entries, the same for the same count.
std::string LargeWordFile(int entries);

// The bytes of a text file of kLargeCollectionRecords records of three lines of `lineWidth`
// characters of prose.
std::string LargeTextFile(int lineWidth);

}  // namespace wordview::bench

#endif  // WORDVIEW_BENCH_LARGE_COLLECTION_H_
