// A screen of the in-memory machine written out for people and for other programs: its text
// as UTF-8 lines, the same in ANSI colours for a terminal (`cat NAME.ans`), and every cell as
// JSON with its character code, colours and the cursor. Glyphs are those of the package's
// code page, as the terminal would draw them.
#ifndef WORDVIEW_TOOLS_SCRIPT_SCREEN_SHOT_H_
#define WORDVIEW_TOOLS_SCRIPT_SCREEN_SHOT_H_

#include <string>

#include "platform/code_page.h"
#include "platform/screen_model.h"

namespace wordview::script {

// One row's glyphs as UTF-8, all 80 columns. REQUIRES: 1 <= row <= 25.
std::string RowGlyphs(const ScreenSnapshot& screen, const CodePage& page, int row);

// The 25 rows, each ended by a newline.
std::string ScreenText(const ScreenSnapshot& screen, const CodePage& page);

// The 25 rows in the PC's exact colours (24-bit SGR), blinking where the attribute says, each
// row ended by a reset and a newline.
std::string ScreenAnsi(const ScreenSnapshot& screen, const CodePage& page);

// {"rows":25,"columns":80,"cursor":{...},"border":N,"text":[25 strings],"cells":[25 rows of
// 80 {"char","code","fg","bg","blink"}]} with colours as PC numbers 0-15 and the palette's RGB
// under "palette".
std::string ScreenJson(const ScreenSnapshot& screen, const CodePage& page);

}  // namespace wordview::script

#endif  // WORDVIEW_TOOLS_SCRIPT_SCREEN_SHOT_H_
