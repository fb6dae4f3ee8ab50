// How the program compares the names of a package's files: packages copied from DOS media
// spell them in any letter case, so names that differ only in the case of ASCII letters are
// the same file. Shared by the program's file lookup, the tools and wordview --demo.
#ifndef WORDVIEW_PLATFORM_FILE_NAMES_H_
#define WORDVIEW_PLATFORM_FILE_NAMES_H_

#include <algorithm>
#include <string_view>

namespace wordview {

// Whether `a` and `b` are the same name without regard to the case of ASCII letters (bytes
// beyond ASCII must match exactly).
inline bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_FILE_NAMES_H_
