// The 24-row view of the 25-row screen, for a terminal of exactly 24 rows (the default window
// of many terminals): which 24 rows it shows, and the frame as such a terminal is to show it.
// The view holds the cursor and the most recent change: a menu lives in rows 2 to 25, a page
// of the viewer shows its title row until row 25 speaks, and then rows 2 to 25.
#ifndef WORDVIEW_PLATFORM_TERMINAL_ROW_VIEW_H_
#define WORDVIEW_PLATFORM_TERMINAL_ROW_VIEW_H_

#include "platform/screen_model.h"

namespace wordview {

// The rows a terminal of 24 rows can show.
inline constexpr int kViewRows = kScreenRows - 1;

// The first screen row (1 or 2) the view shows of `now`, painted after `before` with the view
// starting at `top`:
// - the row of a shown cursor on row 1 or row 25;
// - else the one of rows 1 and 25 that holds a glyph where the other holds none;
// - else, where neither holds one, row 2 (rows 2 to 25 hold everything);
// - else, where both do, the one of them that changed since `before` (row 25 first: a title
//   row gives way when the last row speaks), or where neither changed, `top`.
int ViewTop(const ScreenSnapshot& before, const ScreenSnapshot& now, int top);

// `frame` as the view starting at screen row `top` shows it: rows top to top + 23 moved to
// rows 1 to 24, the cursor with them, and row 25 blank (a terminal of 24 rows has none).
// REQUIRES: top is 1 or 2.
ScreenSnapshot ViewOf(const ScreenSnapshot& frame, int top);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_ROW_VIEW_H_
