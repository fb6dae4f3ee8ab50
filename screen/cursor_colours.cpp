#include "screen/cursor_colours.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void CursorOn(Program&) { throw std::logic_error("not built yet"); }
void CursorOff(Program&) { throw std::logic_error("not built yet"); }
void NormalColours(Program&) { throw std::logic_error("not built yet"); }
void HighlightColours(Program&) { throw std::logic_error("not built yet"); }
void BlankScreen(Program&) { throw std::logic_error("not built yet"); }
void ClearToBackground(Program&) { throw std::logic_error("not built yet"); }
void WriteAndAdvance(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
