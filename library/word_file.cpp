#include "library/word_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace wordview {

std::optional<WordFileStop> ReadWordFileEntries(std::string_view bytes,
                                                const std::function<void(WordFileEntry&)>& take) {
  SequentialFieldReader reader{bytes};
  std::size_t read = 0;
  while (!reader.AtEnd()) {
    WordFileEntry entry;
    entry.place = reader.position();
    if (read == kWordListLimit) {
      return WordFileStop{FileStop{kErrorOverflow, 0, entry.place}, std::move(entry)};
    }
    int field = 1;
    try {
      entry.word = reader.ReadString();
      ++field;
      entry.lineCount = reader.ReadNumber();
      for (int16_t& ref : entry.textRefs) {
        ++field;
        ref = reader.ReadNumber();
      }
    } catch (const FieldError& error) {
      return WordFileStop{FileStop{error.code(), field, entry.place}, std::move(entry)};
    }
    ++read;
    take(entry);
  }
  return std::nullopt;
}

namespace {

// Sixteen bytes side by side, compared with a line feed all at once.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// How many line feeds `bytes` holds, sixteen bytes at a time: each of sixteen counters takes
// the line feeds of its lane for up to 255 steps, before they could wrap, and is then added up.
std::size_t LineFeeds(std::string_view bytes) {
  constexpr std::size_t kLanes = sizeof(Bytes16);
  constexpr std::size_t kMostSteps = 255;
  const char* data = bytes.data();
  std::size_t lines = 0;
  std::size_t at = 0;
  while (bytes.size() - at >= kLanes) {
    Bytes16 counts{};
    const std::size_t steps = std::min((bytes.size() - at) / kLanes, kMostSteps);
    for (std::size_t step = 0; step < steps; ++step, at += kLanes) {
      Bytes16 lane;
      std::memcpy(&lane, data + at, kLanes);
      counts -= reinterpret_cast<Bytes16>(lane == '\n');  // a match is all ones: minus -1
    }
    for (std::size_t k = 0; k < kLanes; ++k) lines += counts[k];
  }
  for (; at < bytes.size(); ++at) lines += data[at] == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

std::size_t LikelyWordFileEntries(std::string_view bytes) {
  // An entry usually stands on a line of its own.
  return std::min<std::size_t>(LineFeeds(bytes) + 1, kWordListLimit);
}

WordFileContents ParseWordFile(std::string_view bytes) {
  WordFileContents contents;
  contents.entries.reserve(LikelyWordFileEntries(bytes));
  std::optional<WordFileStop> stop = ReadWordFileEntries(
      bytes, [&](WordFileEntry& entry) { contents.entries.push_back(std::move(entry)); });
  if (stop) {
    contents.stop = stop->stop;
    contents.stoppedEntry = std::move(stop->entry);
  }
  return contents;
}

}  // namespace wordview
