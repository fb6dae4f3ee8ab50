// The direct screen writer: a text of 1 to 80 characters in one attribute straight into the
// cells at the visible cursor, which then stands behind it. A text that is empty, longer than
// 80 or would pass column 80 writes nothing; the one-character text of code 255 blanks the
// whole screen in the attribute and leaves the cursor where it was.
#ifndef WORDVIEW_SCREEN_FAST_WRITE_H_
#define WORDVIEW_SCREEN_FAST_WRITE_H_

#include <string_view>

namespace wordview {

struct Program;

void FastWrite(Program& program, int attribute, std::string_view text);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_FAST_WRITE_H_
