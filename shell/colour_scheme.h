// The colours every screen takes: the defaults that suit any display, and the three schemes
// the menus apply on a colour display (displayKind 0).
#ifndef WORDVIEW_SHELL_COLOUR_SCHEME_H_
#define WORDVIEW_SHELL_COLOUR_SCHEME_H_

#include <cstdint>

namespace wordview {

struct Program;

// Zeros until ColourDefaults runs.
struct ColourScheme {
  int16_t backgroundColour = 0;
  int16_t textColour = 0;
  int16_t emphasisColour = 0;
  int16_t titleColour = 0;
  int16_t highlightColour = 0;
  int16_t highlightBackground = 0;
  int16_t wordLineBackground = 0;
  int16_t panelFrameColour = 0;
  int16_t panelColour = 0;
  int16_t infoColour = 0;
};

// The defaults (7 on 0, yellow emphasis and titles, bright white for displayKind 2).
void ColourDefaults(Program& program);
// Each does nothing unless displayKind is 0.
void MainMenuScheme(Program& program);
void CollectionDScheme(Program& program);
void CollectionRScheme(Program& program);

// The colours of collection 'D' or 'R' on a colour display, as its menu leaves the record when
// the run starts there: the defaults with the collection's scheme applied. For the tools that
// show a collection elsewhere in the program's colours.
ColourScheme CollectionColoursOnColourDisplay(char collection);

}  // namespace wordview

#endif  // WORDVIEW_SHELL_COLOUR_SCHEME_H_
