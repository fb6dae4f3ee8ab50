#include "tools/matched_lines.h"

#include "library/collection_format.h"

namespace wordview::tools {

namespace {

constexpr auto kRecord = static_cast<std::size_t>(kTextRecordLength);
constexpr auto kLines = static_cast<std::size_t>(kLinesPerTextRecord);

}  // namespace

MatchedLines::MatchedLines(const TextMatcher& matcher, int width)
    : matcher_(matcher), width_(static_cast<std::size_t>(width)) {}

void MatchedLines::Take(std::string_view block) {
  const std::size_t firstRecord = taken_ / kRecord;
  taken_ += block.size();
  // The whole block is searched at once; a match may run past the end of its line (or start
  // in the unused bytes after the third), so it only points at a line to look at. Once a line
  // has been looked at, the search goes on from the next one.
  for (std::size_t at = matcher_.Find(block); at != std::string_view::npos;) {
    const std::size_t record = at / kRecord;
    const std::size_t slot = at % kRecord / width_;
    std::size_t next = (record + 1) * kRecord;
    if (slot < kLines) {
      const std::size_t start = record * kRecord + slot * width_;
      std::string_view line = block.substr(start, width_);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.remove_suffix(1);
      if (matcher_.Matches(line)) Keep((firstRecord + record) * kLines + slot, line);
      if (slot + 1 < kLines) next = start + width_;
    }
    at = matcher_.Find(block, next);
  }
}

void MatchedLines::Keep(std::size_t lineNumber, std::string_view line) {
  if (found_.size() <= lineNumber) found_.resize((taken_ + kRecord - 1) / kRecord * kLines, 0);
  spans_.emplace_back(kept_.size(), line.size());
  kept_ += line;
  found_[lineNumber] = static_cast<std::uint32_t>(spans_.size());
}

std::optional<std::string_view> MatchedLines::At(LinePlace place) const {
  if (place.record < 1 || place.line < 0 || static_cast<std::size_t>(place.line) >= kLines)
    return std::nullopt;
  const std::size_t lineNumber =
      static_cast<std::size_t>(place.record - 1) * kLines + static_cast<std::size_t>(place.line);
  if (lineNumber >= found_.size() || found_[lineNumber] == 0) return std::nullopt;
  const auto& [start, size] = spans_[found_[lineNumber] - 1];
  return std::string_view(kept_).substr(start, size);
}

}  // namespace wordview::tools
