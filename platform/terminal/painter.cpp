#include "platform/terminal/painter.h"

#include <array>
#include <vector>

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

CursorShape ShapeForScanLines(int startLine, int endLine) {
  return endLine - startLine >= 3 ? CursorShape::kBlock : CursorShape::kUnderline;
}

int LastUsedRow(const ScreenSnapshot& frame) {
  for (int row = kScreenRows; row >= 1; --row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = frame.At(row, column);
      if (!IsBlank(cell.character)) return row;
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

void Painter::Paint(const ScreenSnapshot& frame, int rows, int columns, std::string& out) {
  if (!valid_ || ErasingIsShorter(frame)) EraseAll(frame, out);
  if (frame.cursorShown == false && cursorShown_ != false) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  PaintOutside(frame, rows, columns, out);
  PaintCells(frame, out);
  PaintCursor(frame, columns, out);
}

int Painter::MostCommonBackground(const ScreenSnapshot& frame) {
  std::array<int, 8> counts{};
  for (const ScreenCell& cell : frame.cells) ++counts[Background(cell.attribute)];
  int background = 0;
  for (int b = 1; b < 8; ++b) {
    if (counts[b] > counts[background]) background = b;
  }
  return background;
}

bool Painter::ErasingIsShorter(const ScreenSnapshot& frame) const {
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

void Painter::EraseAll(const ScreenSnapshot& frame, std::string& out) {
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

void Painter::PaintOutside(const ScreenSnapshot& frame, int rows, int columns, std::string& out) {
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

std::vector<Painter::Run> Painter::ChangedRuns(const ScreenSnapshot& frame) const {
  std::vector<Run> runs;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (Shows(shown_[(row - 1) * kScreenColumns + column - 1], frame.At(row, column))) continue;
      if (!runs.empty() && runs.back().row == row && runs.back().last == column - 1) {
        runs.back().last = column;
      } else {
        runs.push_back(Run{row, column, column});
      }
    }
  }
  return runs;
}

void Painter::PaintCells(const ScreenSnapshot& frame, std::string& out) {
  std::vector<Run> runs = ChangedRuns(frame);
  // Drawn in reading order, the sides of a box cost a long move per row; drawn nearest
  // first, a line feed and a backspace. Where there are few runs, both orders are tried and
  // the shorter is sent.
  if (runs.size() > 2 && runs.size() <= kMostRunsToOrder) {
    Painter nearest = *this;
    std::string nearestOut;
    nearest.PaintRunsNearestFirst(frame, runs, nearestOut);
    std::string inOrder;
    for (const Run& run : runs) PaintRun(frame, run, inOrder);
    if (nearestOut.size() < inOrder.size()) {
      *this = nearest;
      out += nearestOut;
    } else {
      out += inOrder;
    }
    return;
  }
  for (const Run& run : runs) PaintRun(frame, run, out);
}

void Painter::PaintRunsNearestFirst(const ScreenSnapshot& frame, const std::vector<Run>& runs,
                                    std::string& out) {
  std::vector<bool> done(runs.size(), false);
  for (std::size_t painted = 0; painted < runs.size(); ++painted) {
    std::size_t best = runs.size();
    std::size_t bestCost = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (done[i]) continue;
      std::uint8_t attribute = frame.At(runs[i].row, runs[i].first).attribute;
      std::size_t cost = PlanMove(runs[i].row, runs[i].first).size() +
                         PenChange(attribute & 15, Background(attribute), attribute >> 7).size();
      if (best == runs.size() || cost < bestCost) {
        best = i;
        bestCost = cost;
      }
    }
    done[best] = true;
    PaintRun(frame, runs[best], out);
  }
}

void Painter::PaintRun(const ScreenSnapshot& frame, const Run& run, std::string& out) {
  for (int column = run.first; column <= run.last; ++column) {
    ScreenCell wanted = frame.At(run.row, column);
    ShownCell& shown = shown_[(run.row - 1) * kScreenColumns + column - 1];
    MoveTo(run.row, column, out);
    SetAttribute(wanted.attribute, out);
    out += Cp437GlyphUtf8(wanted.character);
    shown.cell = wanted;
    shown.known = Known::kExactly;
    if (column < kScreenColumns) {
      cursor_ = ScreenPosition{run.row, column + 1};
    } else {
      cursor_.reset();
    }
  }
}

void Painter::PaintCursor(const ScreenSnapshot& frame, int columns, std::string& out) {
  if (!frame.cursorShown) return;
  int column = frame.visibleCursor.column > columns ? columns : frame.visibleCursor.column;
  MoveTo(frame.visibleCursor.row, column, out);
  const CursorShape shape = ShapeForScanLines(frame.cursorStartLine, frame.cursorEndLine);
  if (cursorShape_ != shape) {
    // Steady underline or steady block.
    out += shape == CursorShape::kUnderline ? "\x1b[4 q" : "\x1b[2 q";
    cursorShape_ = shape;
  }
  if (cursorShown_ != true) {
    out += "\x1b[?25h";
    cursorShown_ = true;
  }
}

bool Painter::DrawnInPen(const ShownCell& shown) const {
  std::uint8_t a = shown.cell.attribute;
  return shown.known == Known::kExactly && pen_.foreground == (a & 15) &&
         pen_.background == Background(a) && pen_.blink == (a >> 7);
}

bool Painter::BlankInPen(const ShownCell& shown) const {
  std::uint8_t a = shown.cell.attribute;
  bool blank = shown.known == Known::kErased ||
               (shown.known == Known::kExactly && IsBlank(shown.cell.character) && (a & 0x80) == 0);
  return blank && pen_.background == Background(a) && pen_.blink == 0;
}

std::string Painter::PlanMove(int row, int column, bool* writesCellsAgain) const {
  if (writesCellsAgain != nullptr) *writesCellsAgain = false;
  if (cursor_ && cursor_->row == row && cursor_->column == column) return {};
  std::string best = "\x1b[";
  if (row != 1 || column != 1) {
    best += std::to_string(row);
    if (column != 1) best += ';' + std::to_string(column);
  }
  best += 'H';
  if (!cursor_) return best;
  std::string relative = RowMove(cursor_->row, row) + ColumnMove(cursor_->column, column);
  if (relative.size() < best.size()) best = relative;
  // Along a row, writing the cells in between again can be shorter than a move: cells
  // drawn in the current colours, and blanks of the current background (a blank shows no
  // foreground, so it stays what it was).
  if (row == cursor_->row && column > cursor_->column && row <= kScreenRows &&
      column <= kScreenColumns + 1) {
    std::string again;
    for (int c = cursor_->column; c < column; ++c) {
      if (again.size() >= best.size()) return best;
      const ShownCell& shown = shown_[(row - 1) * kScreenColumns + c - 1];
      if (DrawnInPen(shown)) {
        again += Cp437GlyphUtf8(shown.cell.character);
      } else if (BlankInPen(shown)) {
        again += ' ';
      } else {
        return best;
      }
    }
    if (again.size() < best.size()) {
      if (writesCellsAgain != nullptr) *writesCellsAgain = true;
      best = again;
    }
  }
  return best;
}

void Painter::MoveTo(int row, int column, std::string& out) {
  bool writesCellsAgain = false;
  out += PlanMove(row, column, &writesCellsAgain);
  if (writesCellsAgain) {
    // Blanks written again in the current pen are still blanks of that background.
    for (int c = cursor_->column; c < column; ++c) {
      ShownCell& shown = shown_[(row - 1) * kScreenColumns + c - 1];
      if (!DrawnInPen(shown)) shown.known = Known::kErased;
    }
  }
  cursor_ = ScreenPosition{row, column};
}

void Painter::SetAttribute(std::uint8_t attribute, std::string& out) {
  SetPen(attribute & 15, Background(attribute), attribute >> 7, out);
}

std::string Painter::PenChange(int foreground, int background, int blink) const {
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
  if (parameters.empty()) return {};
  return "\x1b[" + parameters + "m";
}

void Painter::SetPen(int foreground, int background, int blink, std::string& out) {
  out += PenChange(foreground, background, blink);
  if (foreground >= 0) pen_.foreground = foreground;
  if (background >= 0) pen_.background = background;
  if (blink >= 0) pen_.blink = blink;
}

}  // namespace wordview
