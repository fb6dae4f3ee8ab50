// Takes one answer of up to 20 characters behind a prompt: letters stored as capitals, echo as
// typed, Backspace, Escape to start again (or to leave, with fieldEmptyEscapes), Enter or a
// special key to finish.
#ifndef WORDVIEW_SCREEN_FIELD_EDITOR_H_
#define WORDVIEW_SCREEN_FIELD_EDITOR_H_

namespace wordview {

struct Program;

void FieldEditor(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_SCREEN_FIELD_EDITOR_H_
