/*
 * Fills the colour record in two layers: ColourDefaults writes every field, and a scheme then
 * overwrites most of them, on displayKind 0 alone. Fields that a scheme leaves out keep their
 * earlier value, so the order of calls shows in the result.
 */
#include "shell/colour_scheme.h"

#include "shell/program.h"

namespace wordview {
namespace {

// The part every scheme shares, once its own fields are set.
void ApplyCommonSchemeColours(ColourScheme& colours) {
  colours.titleColour = 14;
  // Copies panelColour, as highlightBackground below copies backgroundColour; both must be set
  // before this call.
  colours.panelFrameColour = colours.panelColour;
  colours.textColour = 15;
  colours.highlightColour = 14;
  colours.highlightBackground = colours.backgroundColour;
}

bool SchemesApply(const Program& program) {
  return program.shell.displayKind == 0;
}

void SetDefaults(ColourScheme& colours, int displayKind) {
  colours.backgroundColour = 0;
  colours.textColour = 7;
  colours.emphasisColour = 14;
  colours.titleColour = 14;
  colours.highlightColour = 0;
  colours.highlightBackground = 7;
  colours.wordLineBackground = 7;
  colours.panelFrameColour = 7;
  colours.panelColour = 0;
  colours.infoColour = 14;
  if (displayKind == 2) {
    colours.emphasisColour = 15;
    colours.titleColour = 15;
  }
}

void SetCollectionDScheme(ColourScheme& colours) {
  colours.backgroundColour = 1;
  colours.emphasisColour = 10;
  colours.wordLineBackground = 4;
  colours.panelColour = 4;
  ApplyCommonSchemeColours(colours);
}

// Leaves wordLineBackground as it is: 7 after the defaults, but 4 once collection D has been
// applied.
void SetCollectionRScheme(ColourScheme& colours) {
  colours.backgroundColour = 0;
  colours.emphasisColour = 10;
  colours.panelColour = 1;
  ApplyCommonSchemeColours(colours);
}

}  // namespace

void ColourDefaults(Program& program) {
  SetDefaults(program.colours, program.shell.displayKind);
  // Tells FatalReport that the record can be used in place of its fixed 7 on 0.
  program.shell.colourDefaultsSet = true;
}

void MainMenuScheme(Program& program) {
  if (!SchemesApply(program)) return;
  ColourScheme& colours = program.colours;
  colours.backgroundColour = 4;
  colours.emphasisColour = 14;
  colours.panelColour = 0;
  ApplyCommonSchemeColours(colours);
}

void CollectionDScheme(Program& program) {
  if (SchemesApply(program)) SetCollectionDScheme(program.colours);
}

void CollectionRScheme(Program& program) {
  if (SchemesApply(program)) SetCollectionRScheme(program.colours);
}

ColourScheme CollectionColoursOnColourDisplay(char collection) {
  ColourScheme colours;
  // Needed first, because the schemes do not set infoColour, and R does not set
  // wordLineBackground.
  SetDefaults(colours, 0);
  // Any letter other than 'R' gets the D colours.
  if (collection == 'R') {
    SetCollectionRScheme(colours);
  } else {
    SetCollectionDScheme(colours);
  }
  return colours;
}

}  // namespace wordview
