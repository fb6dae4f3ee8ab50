/*
 * Wraps a libvterm terminal so that program output fed to it can be inspected as cells, colours
 * and cursor state. Bytes enter through Take; while libvterm parses them it calls back into this
 * object, which records properties and bells in public fields and passes replies to the answer
 * function. Cells and the cursor are read from libvterm on demand, not cached here.
 */
#include "testing/terminal_emulator.h"

#include <utility>

namespace wordview {

namespace {

int NoteProperty(VTermProp prop, VTermValue* value, void* user) {
  auto* terminal = static_cast<TerminalEmulator*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      terminal->cursorVisible = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORBLINK:
      terminal->cursorBlinking = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      terminal->cursorShape = value->number;
      break;
    case VTERM_PROP_TITLE:
      terminal->title = value->string != nullptr ? value->string : "";
      break;
    case VTERM_PROP_ALTSCREEN:
      terminal->alternateShown = value->boolean != 0;
      break;
    default:
      break;
  }
  return 1;
}

int NoteBell(void* user) {
  ++static_cast<TerminalEmulator*>(user)->bells;
  return 1;
}

}  // namespace

TerminalEmulator::TerminalEmulator(int rows, int columns) : vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  // The captureless lambda serves as a C callback and gets the object through the user pointer, so
  // the object must stay at one address. The answer function is looked up on each reply, so it may
  // be set or replaced after construction.
  vterm_output_set_callback(
      vterm_,
      [](const char* bytes, std::size_t length, void* user) {
        auto* terminal = static_cast<TerminalEmulator*>(user);
        if (terminal->answer_) terminal->answer_(std::string_view(bytes, length));
      },
      this);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer rather than a copy of the table; all emulators can
  // share it, since the user pointer tells them apart.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &NoteProperty;
    c.bell = &NoteBell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Resets last, so that properties set by the hard reset already reach the fields.
  vterm_screen_reset(screen_, 1);
}

TerminalEmulator::~TerminalEmulator() {
  // Frees the screen layer too, which belongs to the terminal.
  vterm_free(vterm_);
}

void TerminalEmulator::AnswerWith(std::function<void(std::string_view)> answer) {
  answer_ = std::move(answer);
}

void TerminalEmulator::EnableAlternateScreen() {
  vterm_screen_enable_altscreen(screen_, 1);
}

void TerminalEmulator::Resize(int rows, int columns) {
  vterm_set_size(vterm_, rows, columns);
}

void TerminalEmulator::Take(std::string_view bytes) {
  // Callbacks run inside this call, so the fields are current when it returns. A sequence may be
  // split between calls, as the parser keeps its state.
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

VTermScreenCell TerminalEmulator::RawCell(int row, int column) const {
  VTermScreenCell cell{};
  // libvterm counts from 0, so row 1, column 1 becomes {0, 0}. A position off the screen leaves
  // the cell zeroed.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

VTermScreenCell TerminalEmulator::Cell(int row, int column) const {
  VTermScreenCell cell = RawCell(row, column);
  cell.fg = InRgb(cell.fg);
  cell.bg = InRgb(cell.bg);
  return cell;
}

VTermColor TerminalEmulator::InRgb(VTermColor colour) const {
  vterm_screen_convert_color_to_rgb(screen_, &colour);
  return colour;
}

ScreenPosition TerminalEmulator::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.row + 1, position.col + 1};
}

}  // namespace wordview
