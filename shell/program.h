// The one program-wide state of a run: every record of every subsystem, and the machine it
// runs on. Routines take the Program and read and set the fields their subsystem owns or
// names. There is no other mutable state: a test builds as many Programs as it likes.
#ifndef WORDVIEW_SHELL_PROGRAM_H_
#define WORDVIEW_SHELL_PROGRAM_H_

#include "library/library_state.h"
#include "menus/menu_state.h"
#include "platform/platform.h"
#include "screen/screen_state.h"
#include "shell/colour_scheme.h"
#include "shell/fatal_report.h"
#include "shell/message_table.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace wordview {

struct Program {
  explicit Program(Platform& machine) : platform(machine) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;

  // Program shell.
  ShellState shell;
  ShellText text;
  MessageTable messages;
  Settings settings;
  ColourScheme colours;
  FatalState fatal;

  // Screen and keyboard toolkit.
  VideoState video;
  BoxState box;
  KeyboardState keys;
  LineState lines;
  FieldState field;

  // Menus.
  MenuState menu;

  // Word lists, viewer and printing.
  WordList words;
  ViewerState viewer;
  PrintJob printJob;
};

}  // namespace wordview

#endif  // WORDVIEW_SHELL_PROGRAM_H_
