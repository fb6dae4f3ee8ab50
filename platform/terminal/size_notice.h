// The notice a terminal too small to show the screen gets instead: how large it must be, how
// large it is, and that Ctrl+C ends the program, in lines that fit the terminal.
#ifndef WORDVIEW_PLATFORM_TERMINAL_SIZE_NOTICE_H_
#define WORDVIEW_PLATFORM_TERMINAL_SIZE_NOTICE_H_

#include <string>
#include <vector>

namespace wordview {

// The notice for a terminal of `columns` x `rows`: one line where it fits, else each of its
// two sentences wrapped at the words, none longer than `columns` (a word longer than that is
// cut), and no more lines than `rows`.
// REQUIRES: columns >= 1, rows >= 1.
std::vector<std::string> SizeNoticeLines(int columns, int rows);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_SIZE_NOTICE_H_
