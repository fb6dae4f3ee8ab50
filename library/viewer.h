// The on-screen views of collection D: a typed range of words, or every entry from "@" to
// "[", paged between rows 3 and 23 with the page-full and end-of-list notices.
#ifndef WORDVIEW_LIBRARY_VIEWER_H_
#define WORDVIEW_LIBRARY_VIEWER_H_

#include <string>
#include <string_view>

namespace wordview {

struct Program;

// The range questions: the prompts for the first and the last word on their rows and the
// messages that answer them on kRangeMessageRow, each line from column field
// kRangeLinesColumn; the notices centred on kNoticeRow. The package checker measures the
// messages shown there by them.
inline constexpr int kFirstWordPromptRow = 20;
inline constexpr int kLastWordPromptRow = 22;
inline constexpr int kRangeMessageRow = 23;
inline constexpr int kRangeLinesColumn = 1;
inline constexpr int kNoticeRow = 25;

// The range line under the first prompt: message 1 from column kRangeLabelColumn of row
// kRangeLineRow, and the first word one blank after it (the package checker measures message
// 1 by it).
inline constexpr int kRangeLineRow = 21;
inline constexpr int kRangeLabelColumn = 4;
constexpr int RangeWordColumn(int labelLength) {
  return kRangeLabelColumn + labelLength + 1;
}

// The bounds of the views: browsing the whole collection shows every word from
// kViewAllFirstWord to kRangeEndWord, both included, and a range whose last answer is empty
// ends at kRangeEndWord; they lie just before "A" and just after "Z". The package checker
// tells which words of a package lie outside them.
inline constexpr char kViewAllFirstWord[] = "@";
inline constexpr char kRangeEndWord[] = "[";

void ViewRange(Program& program);
void ViewAll(Program& program);
void ShowScreenTitle(Program& program);
void ShowWordLine(Program& program);
// What ShowWordLine writes from column 1: the word between blanks. A word line wider than the
// screen is not shown (the package checker measures words by it).
std::string WordLineText(std::string_view word);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_VIEWER_H_
