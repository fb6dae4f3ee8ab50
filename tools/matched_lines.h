// The lines of a collection's text file that hold a pattern, found in one pass over the file
// a block at a time and kept by their place, so that find names the entries that show them
// without holding the whole file: only the lines that match are kept.
#ifndef WORDVIEW_TOOLS_MATCHED_LINES_H_
#define WORDVIEW_TOOLS_MATCHED_LINES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/collection_files.h"
#include "tools/text_matcher.h"

namespace wordview::tools {

class MatchedLines {
 public:
  // Lines of `width` bytes, three to a record, matched by `matcher` (which must outlive this).
  MatchedLines(const TextMatcher& matcher, int width);

  // Takes the next bytes of the file, its start first. REQUIRES: every block before this one
  // held whole records (the last block of a file may end anywhere).
  void Take(std::string_view block);

  // The line at `place`, without the blanks and zero bytes that pad its field, when it holds
  // the pattern; nothing when it does not or the file ends before it.
  std::optional<std::string_view> At(LinePlace place) const;

 private:
  void Keep(std::size_t lineNumber, std::string_view line);

  const TextMatcher& matcher_;
  std::size_t width_;
  std::size_t taken_ = 0;             // bytes of the file taken so far
  std::vector<std::uint32_t> found_;  // by line of the file (0 first): 0, or 1 + its span's index
  std::string kept_;                  // the matching lines, one after another
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // each line's start and size in kept_
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_MATCHED_LINES_H_
