// The lines the program last wrote, as plain text for the shell's screen once the program has
// left its own: the farewell or the error report stays readable under the prompt, in the
// terminal's own colours.
#ifndef WORDVIEW_PLATFORM_TERMINAL_PLAIN_LINES_H_
#define WORDVIEW_PLATFORM_TERMINAL_PLAIN_LINES_H_

#include <string>

#include "platform/screen_model.h"
#include "platform/terminal/glyph_encoder.h"
#include "platform/terminal/terminal_profile.h"

namespace wordview {

// Rows 1 to the last one that holds a glyph, without their trailing blanks and without
// colours, each ended by CR LF; every code goes out as `encoder` sends it (line pieces through
// the alternate character set of `profile`, left again before the line ends). "" for a screen
// with no glyph.
std::string PlainLines(const ScreenSnapshot& frame, const GlyphEncoder& encoder,
                       const TerminalProfile& profile);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_PLAIN_LINES_H_
