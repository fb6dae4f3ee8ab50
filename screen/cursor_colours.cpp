/*
 * Keeps two output paths in step: direct writes, which take their colour from writeAttribute, and
 * the console, which has its own colours and position. The colour functions set both paths from
 * the program's colour scheme, and the writing functions then use whatever attribute was selected
 * last. A caller therefore selects colours before it writes, and must expect WriteAndAdvance to
 * end in the normal ones.
 */
#include "screen/cursor_colours.h"

#include <cstdint>

#include "screen/console.h"
#include "screen/fast_write.h"
#include "shell/program.h"

namespace wordview {

void CursorOn(Program& program) {
  program.video.cursorShown = 1;
  // Colour displays (and the bright monochrome kind) take the low underline; the others the
  // lines of a monochrome adapter's character cell.
  const int16_t kind = program.shell.displayKind;
  if (kind == 0 || kind == 2) {
    program.platform.screen.ShowCursor(6, 7);
  } else {
    program.platform.screen.ShowCursor(12, 13);
  }
}

void CursorOff(Program& program) {
  program.video.cursorShown = 0;
  program.platform.screen.HideCursor();
}

void NormalColours(Program& program) {
  const ColourScheme& colours = program.colours;
  program.video.writeAttribute = Attribute(colours.textColour, colours.backgroundColour);
  TextScreen& screen = program.platform.screen;
  screen.SetConsoleColours(colours.textColour, colours.backgroundColour);
  screen.SetBorderColour(colours.backgroundColour);
}

void HighlightColours(Program& program) {
  const ColourScheme& colours = program.colours;
  program.video.writeAttribute = Attribute(colours.highlightColour, colours.highlightBackground);
  program.platform.screen.SetConsoleColours(colours.highlightColour, colours.highlightBackground);
}

void BlankScreen(Program& program) {
  Locate(program, 1, 1, Step::kBlankScreen);
  // FastWrite answers a text of the single byte 255 by blanking all 25 rows and does not move the
  // cursor, so the position set above stands.
  FastWrite(program, program.video.writeAttribute, program.text.clearScreenCode);
}

void ClearToBackground(Program& program) {
  const int16_t background = program.colours.backgroundColour;
  // Foreground and background are the same colour: background 4 gives 4 x 16 + 4 = 68. The console
  // colours are not changed here.
  program.video.writeAttribute = Attribute(background, background);
  program.platform.screen.ClearScreen();
  BlankScreen(program);
}

void WriteAndAdvance(Program& program) {
  FastWrite(program, program.video.writeAttribute, program.video.writeBuffer);
  // The length must be read before the buffer is emptied. 75 characters give column 79; 76 would
  // give 80, so the result is 0 and the console stays. The column moves even when FastWrite
  // refused the text.
  const int column = AdvancedColumn(static_cast<int>(program.video.writeBuffer.size()));
  if (column != 0) LocateColumn(program, column, Step::kWriteAndAdvance);
  program.video.writeBuffer.clear();
  // Comes after the write, so the text itself appears in the colours the caller had selected.
  NormalColours(program);
}

}  // namespace wordview
