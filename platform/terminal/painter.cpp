#include "platform/terminal/painter.h"

#include <array>

#include "platform/cp437.h"

namespace wordview {

namespace {

bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

int Background(std::uint8_t attribute) {
  return (attribute >> 4) & 7;
}

// "ESC [ n X", with n left out where it is 1 (the default of the moves).
std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final;
  return s;
}

// The shortest way to reach `to` from `from` on one line of the terminal.
std::string ColumnMove(int from, int to) {
  if (from == to) return {};
  std::array<std::string, 4> options;
  options[0] = Csi(to, 'G');
  options[1] = "\r" + (to > 1 ? Csi(to - 1, 'C') : std::string());
  if (to > from) {
    options[2] = Csi(to - from, 'C');
  } else {
    options[2] = Csi(from - to, 'D');
    if (from - to <= 3) options[3] = std::string(from - to, '\b');
  }
  std::string best = options[0];
  for (const auto& option : options) {
    if (!option.empty() && option.size() < best.size()) best = option;
  }
  return best;
}

// The shortest way to reach row `to` from row `from` keeping the column.
std::string RowMove(int from, int to) {
  if (from == to) return {};
  std::string best = Csi(to, 'd');
  std::string relative = to > from ? Csi(to - from, 'B') : Csi(from - to, 'A');
  if (relative.size() < best.size()) best = relative;
  // Line feeds keep the column while output processing is off; they never reach the last
  // row of the terminal here, so they cannot scroll.
  if (to > from && to - from < static_cast<int>(best.size())) best = std::string(to - from, '\n');
  return best;
}

}  // namespace

int LastUsedRow(const Frame& frame) {
  for (int row = kScreenRows; row >= 1; --row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = frame.At(row, column);
      if (!IsBlank(cell.character) || Background(cell.attribute) != 0) return row;
    }
  }
  return 0;
}

void Painter::Invalidate() {
  valid_ = false;
  cursor_.reset();
  cursorShown_.reset();
  cursorShape_.reset();
}

bool Painter::Shows(const ShownCell& shown, ScreenCell wanted) const {
  switch (shown.known) {
    case Known::kExactly:
      return shown.cell == wanted;
    case Known::kErased:
      return IsBlank(wanted.character) && (wanted.attribute & 0x80) == 0 &&
             Background(wanted.attribute) == Background(shown.cell.attribute);
    case Known::kNothing:
      break;
  }
  return false;
}

void Painter::Paint(const Frame& frame, int rows, int columns, std::string& out) {
  if (!valid_ || ErasingIsShorter(frame)) EraseAll(frame, out);
  if (frame.cursorShown == false && cursorShown_ != false) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  PaintOutside(frame, rows, columns, out);
  PaintCells(frame, out);
  PaintCursor(frame, columns, out);
}

int Painter::MostCommonBackground(const Frame& frame) {
  std::array<int, 8> counts{};
  for (const ScreenCell& cell : frame.cells) ++counts[Background(cell.attribute)];
  int background = 0;
  for (int b = 1; b < 8; ++b) {
    if (counts[b] > counts[background]) background = b;
  }
  return background;
}

bool Painter::ErasingIsShorter(const Frame& frame) const {
  // A new screen (cleared in another colour, say) changes most cells: erasing the terminal
  // and drawing only what is not blank is then cheaper than drawing every changed cell.
  int background = MostCommonBackground(frame);
  int changed = 0;
  int drawnAfterErase = 0;
  for (std::size_t i = 0; i < frame.cells.size(); ++i) {
    ScreenCell wanted = frame.cells[i];
    if (!Shows(shown_[i], wanted)) ++changed;
    if (!IsBlank(wanted.character) || (wanted.attribute & 0x80) != 0 ||
        Background(wanted.attribute) != background) {
      ++drawnAfterErase;
    }
  }
  return changed > 2 * drawnAfterErase + 40;
}

void Painter::EraseAll(const Frame& frame, std::string& out) {
  // Erase in the background most cells have, so that only the other cells need drawing.
  int background = MostCommonBackground(frame);
  out += "\x1b[0;";
  AppendBackground(out, mode_, background);
  out += "m\x1b[2J";
  pen_ = Pen{-1, background, 0};
  for (ShownCell& shown : shown_) {
    shown.cell = ScreenCell{' ', static_cast<std::uint8_t>(background << 4)};
    shown.known = Known::kErased;
  }
  // Erasing neither moves the cursor nor changes its look.
  border_.reset();
  valid_ = true;
}

void Painter::PaintOutside(const Frame& frame, int rows, int columns, std::string& out) {
  if (rows == kScreenRows && columns == kScreenColumns) return;
  if (border_ == frame.border && borderRows_ == rows && borderColumns_ == columns) return;
  // Erasing takes the current background: the border colour, or the terminal's own.
  int background = frame.border < 0 ? kDefaultBackground : frame.border;
  SetPen(pen_.foreground, background, pen_.blink, out);
  if (columns > kScreenColumns) {
    for (int row = 1; row <= kScreenRows; ++row) {
      MoveTo(row, kScreenColumns + 1, out);
      out += "\x1b[K";
    }
  }
  if (rows > kScreenRows) {
    MoveTo(kScreenRows + 1, 1, out);
    out += "\x1b[J";
  }
  border_ = frame.border;
  borderRows_ = rows;
  borderColumns_ = columns;
}

void Painter::PaintCells(const Frame& frame, std::string& out) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ScreenCell wanted = frame.At(row, column);
      ShownCell& shown = shown_[(row - 1) * kScreenColumns + column - 1];
      if (Shows(shown, wanted)) continue;
      MoveTo(row, column, out);
      SetAttribute(wanted.attribute, out);
      out += Cp437GlyphUtf8(wanted.character);
      shown.cell = wanted;
      shown.known = Known::kExactly;
      if (column < kScreenColumns) {
        cursor_ = ScreenPosition{row, column + 1};
      } else {
        cursor_.reset();
      }
    }
  }
}

void Painter::PaintCursor(const Frame& frame, int columns, std::string& out) {
  if (!frame.cursorShown) return;
  int column = frame.cursor.column > columns ? columns : frame.cursor.column;
  MoveTo(frame.cursor.row, column, out);
  if (cursorShape_ != frame.cursorShape) {
    // Steady underline or steady block.
    out += frame.cursorShape == CursorShape::kUnderline ? "\x1b[4 q" : "\x1b[2 q";
    cursorShape_ = frame.cursorShape;
  }
  if (cursorShown_ != true) {
    out += "\x1b[?25h";
    cursorShown_ = true;
  }
}

void Painter::MoveTo(int row, int column, std::string& out) {
  if (cursor_ && cursor_->row == row && cursor_->column == column) return;
  std::string best = "\x1b[";
  if (row != 1 || column != 1) {
    best += std::to_string(row);
    if (column != 1) best += ';' + std::to_string(column);
  }
  best += 'H';
  if (cursor_) {
    std::string relative = RowMove(cursor_->row, row) + ColumnMove(cursor_->column, column);
    if (relative.size() < best.size()) best = relative;
    // Along a row, writing the cells in between again can be shorter than a move: cells
    // drawn in the current colours, and blanks of the current background (a blank shows no
    // foreground, so it stays what it was).
    if (row == cursor_->row && column > cursor_->column && row <= kScreenRows &&
        column <= kScreenColumns + 1) {
      std::string again;
      bool usable = true;
      for (int c = cursor_->column; c < column && usable && again.size() < best.size(); ++c) {
        const ShownCell& shown = shown_[(row - 1) * kScreenColumns + c - 1];
        std::uint8_t a = shown.cell.attribute;
        bool blank =
            shown.known == Known::kErased ||
            (shown.known == Known::kExactly && IsBlank(shown.cell.character) && (a & 0x80) == 0);
        if (shown.known == Known::kExactly && pen_.foreground == (a & 15) &&
            pen_.background == Background(a) && pen_.blink == (a >> 7)) {
          again += Cp437GlyphUtf8(shown.cell.character);
        } else if (blank && pen_.background == Background(a) && pen_.blink == 0) {
          again += ' ';
        } else {
          usable = false;
        }
      }
      if (usable && again.size() < best.size()) {
        for (int c = cursor_->column; c < column; ++c) {
          ShownCell& shown = shown_[(row - 1) * kScreenColumns + c - 1];
          std::uint8_t a = shown.cell.attribute;
          bool drawnInPen = shown.known == Known::kExactly && pen_.foreground == (a & 15) &&
                            pen_.background == Background(a) && pen_.blink == (a >> 7);
          if (!drawnInPen) shown.known = Known::kErased;
        }
        best = again;
      }
    }
  }
  out += best;
  cursor_ = ScreenPosition{row, column};
}

void Painter::SetAttribute(std::uint8_t attribute, std::string& out) {
  SetPen(attribute & 15, Background(attribute), attribute >> 7, out);
}

void Painter::SetPen(int foreground, int background, int blink, std::string& out) {
  std::string parameters;
  auto add = [&parameters](const std::string& p) {
    if (!parameters.empty()) parameters += ';';
    parameters += p;
  };
  if (foreground >= 0 && foreground != pen_.foreground) {
    std::string p;
    AppendForeground(p, mode_, foreground);
    add(p);
  }
  if (background >= 0 && background != pen_.background) {
    std::string p;
    if (background == kDefaultBackground) {
      p = "49";
    } else {
      AppendBackground(p, mode_, background);
    }
    add(p);
  }
  if (blink >= 0 && blink != pen_.blink) add(blink ? "5" : "25");
  if (parameters.empty()) return;
  out += "\x1b[" + parameters + "m";
  if (foreground >= 0) pen_.foreground = foreground;
  if (background >= 0) pen_.background = background;
  if (blink >= 0) pen_.blink = blink;
}

}  // namespace wordview
