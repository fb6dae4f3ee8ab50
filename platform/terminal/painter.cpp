#include "platform/terminal/painter.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace wordview {

namespace {

bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

// "ESC [ n X", with n left out where it is 1 (the default of the moves).
std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final;
  return s;
}

std::size_t Index(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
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

Painter::Painter(ColourMode mode, TerminalProfile profile, GlyphEncoder encoder)
    : mode_(mode),
      profile_(std::make_shared<const TerminalProfile>(std::move(profile))),
      encoder_(std::make_shared<const GlyphEncoder>(std::move(encoder))) {}

Painter::Painter(ColourMode mode)
    : Painter(mode, BuiltInProfile("xterm"), GlyphEncoder::Utf8(Cp437Glyphs())) {}

void Painter::Invalidate() {
  valid_ = false;
  alternateEnabled_ = false;
  pen_ = Pen{};
  for (ShownCell& shown : shown_) shown.known = Known::kNothing;
  cursor_.reset();
  cursorShown_.reset();
  cursorShape_.reset();
  border_.reset();
}

std::string Painter::LeaveSequence() const {
  return encoder_->usesAlternate() && pen_.alternate != 0 ? profile_->leaveAlternate : "";
}

Look Painter::CellLook(ScreenCell cell) const {
  return LookOf(mode_, cell.attribute, profile_->blink, IsBlank(cell.character));
}

Look Painter::ErasingLook(int background) const {
  // Neither blinking nor reverse video may go into an erase.
  return Look{-1, background, -1, mode_ == ColourMode::kMonochrome ? 0 : -1,
              profile_->blink ? 0 : -1};
}

Look Painter::BlankLook(std::uint8_t attribute) const {
  return LookOf(mode_, attribute, profile_->blink, true);
}

bool Painter::CanEraseIn(int background) const {
  // Without background-colour erase a terminal erases in its own background only.
  return profile_->backgroundErase || background == kDefaultBackground;
}

bool Painter::ErasableBlank(ScreenCell cell) const {
  if (!IsBlank(cell.character)) return false;
  Look look = BlankLook(cell.attribute);
  return look.blink != 1 && look.reverse != 1;
}

bool Painter::Shows(const ShownCell& shown, ScreenCell wanted) const {
  switch (shown.known) {
    case Known::kExactly:
      return shown.cell == wanted;
    case Known::kErased:
      return ErasableBlank(wanted) && BlankLook(wanted.attribute).background == shown.background;
    case Known::kNothing:
      break;
  }
  return false;
}

void Painter::Paint(const ScreenSnapshot& frame, int rows, int columns, std::string& out) {
  // Between two frames the terminal may have been sent something it does not know and shown
  // part of it (a web terminal prints the space of a cursor-shape sequence): the first move
  // of every frame is absolute, so what follows never lands beside its place.
  absoluteNext_ = true;
  if (!alternateEnabled_ && encoder_->usesAlternate()) {
    out += profile_->enableAlternate;
    alternateEnabled_ = true;
  }
  // Both ways are painted and the shorter is sent: the diff from what the terminal shows,
  // and a full erase followed by the cells that differ from the erased screen.
  Painter erased = *this;
  std::string erasedOut;
  erased.EraseAll(frame, erasedOut);
  erased.PaintAll(frame, rows, columns, erasedOut);
  std::string diffOut;
  if (valid_) PaintAll(frame, rows, columns, diffOut);
  if (!valid_ || erasedOut.size() < diffOut.size()) {
    *this = std::move(erased);
    out += erasedOut;
  } else {
    out += diffOut;
  }
}

void Painter::PaintAll(const ScreenSnapshot& frame, int rows, int columns, std::string& out) {
  if (!frame.cursorShown && cursorShown_ != false && !profile_->hideCursor.empty()) {
    out += profile_->hideCursor;
    cursorShown_ = false;
  }
  PaintOutside(frame, rows, columns, out);
  PaintCells(frame, columns, out);
  PaintCursor(frame, columns, out);
}

int Painter::EraseBackground(const ScreenSnapshot& frame) const {
  // Erase in the background most blank cells have, so that only the other cells need
  // drawing; a terminal that erases in its own background only gets that.
  if (!profile_->backgroundErase) return kDefaultBackground;
  std::array<int, kDefaultBackground + 1> counts{};
  for (const ScreenCell& cell : frame.cells) {
    if (ErasableBlank(cell)) ++counts[BlankLook(cell.attribute).background];
  }
  int background = 0;
  for (int b = 1; b <= kDefaultBackground; ++b) {
    if (counts[b] > counts[background]) background = b;
  }
  return background;
}

void Painter::EraseAll(const ScreenSnapshot& frame, std::string& out) {
  int background = EraseBackground(frame);
  // A reset first: the erase must not take a blink or reverse from the pen.
  pen_.look = Look{-1, kDefaultBackground, 0, 0, 0};
  out += "\x1b[0";
  std::string change = SgrChange(mode_, pen_.look, Look{-1, background, -1, -1, -1});
  if (!change.empty()) out += ";" + change;
  out += "m\x1b[2J";
  for (ShownCell& shown : shown_) {
    shown.known = Known::kErased;
    shown.background = static_cast<std::uint8_t>(background);
  }
  // Erasing neither moves the cursor nor changes its look.
  border_.reset();
  valid_ = true;
}

void Painter::Blank(int row, int first, int last, int background, std::string& out) {
  MoveTo(row, first, out);
  SetAlternate(false, out);
  SetLook(ErasingLook(background), out);
  if (profile_->eraseLine && CanEraseIn(background)) {
    out += "\x1b[K";
  } else {
    out += std::string(static_cast<std::size_t>(last - first + 1), ' ');
    cursor_.reset();
  }
}

void Painter::PaintOutside(const ScreenSnapshot& frame, int rows, int columns, std::string& out) {
  if (rows == kScreenRows && columns == kScreenColumns) return;
  if (border_ == frame.border && borderRows_ == rows && borderColumns_ == columns) return;
  // The border colour, or the terminal's own background before the program sets one.
  int background = frame.border < 0 ? kDefaultBackground : frame.border & 7;
  if (mode_ == ColourMode::kMonochrome) background = kDefaultBackground;
  if (columns > kScreenColumns) {
    for (int row = 1; row <= kScreenRows; ++row) {
      Blank(row, kScreenColumns + 1, columns, background, out);
    }
  }
  if (rows > kScreenRows) {
    if (CanEraseIn(background)) {
      MoveTo(kScreenRows + 1, 1, out);
      SetLook(ErasingLook(background), out);
      out += "\x1b[J";
    } else {
      for (int row = kScreenRows + 1; row <= rows; ++row) Blank(row, 1, columns, background, out);
    }
  }
  border_ = frame.border;
  borderRows_ = rows;
  borderColumns_ = columns;
}

std::vector<Painter::Run> Painter::ChangedRuns(const ScreenSnapshot& frame) const {
  std::vector<Run> runs;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (Shows(shown_[Index(row, column)], frame.At(row, column))) continue;
      if (!runs.empty() && runs.back().row == row && runs.back().last == column - 1) {
        runs.back().last = column;
      } else {
        runs.push_back(Run{row, column, column});
      }
    }
  }
  return runs;
}

void Painter::PaintCells(const ScreenSnapshot& frame, int columns, std::string& out) {
  std::vector<Run> runs = ChangedRuns(frame);
  // Drawn in reading order, the sides of a box cost a long move per row; drawn nearest
  // first, a line feed and a backspace. Where there are few runs, both orders are tried and
  // the shorter is sent.
  if (runs.size() > 2 && runs.size() <= kMostRunsToOrder) {
    Painter nearest = *this;
    std::string nearestOut;
    nearest.PaintRunsNearestFirst(frame, runs, columns, nearestOut);
    std::string inOrder;
    for (const Run& run : runs) PaintRun(frame, run, columns, inOrder);
    if (nearestOut.size() < inOrder.size()) {
      *this = std::move(nearest);
      out += nearestOut;
    } else {
      out += inOrder;
    }
    return;
  }
  for (const Run& run : runs) PaintRun(frame, run, columns, out);
}

void Painter::PaintRunsNearestFirst(const ScreenSnapshot& frame, const std::vector<Run>& runs,
                                    int columns, std::string& out) {
  std::vector<bool> done(runs.size(), false);
  for (std::size_t painted = 0; painted < runs.size(); ++painted) {
    std::size_t best = runs.size();
    std::size_t bestCost = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (done[i]) continue;
      ScreenCell first = frame.At(runs[i].row, runs[i].first);
      std::size_t cost =
          PlanMove(runs[i].row, runs[i].first).size() + LookChangeCost(CellLook(first));
      if (best == runs.size() || cost < bestCost) {
        best = i;
        bestCost = cost;
      }
    }
    done[best] = true;
    PaintRun(frame, runs[best], columns, out);
  }
}

void Painter::PaintRun(const ScreenSnapshot& frame, const Run& run, int columns, std::string& out) {
  for (int column = run.first; column <= run.last; ++column) {
    ScreenCell wanted = frame.At(run.row, column);
    if (ErasableBlank(wanted)) {
      column = PaintBlanks(frame, run, column, columns, out);
    } else {
      PaintGlyph(run.row, column, wanted, out);
    }
  }
}

int Painter::PaintBlanks(const ScreenSnapshot& frame, const Run& run, int column, int columns,
                         std::string& out) {
  int row = run.row;
  int background = BlankLook(frame.At(row, column).attribute).background;
  auto sameBlank = [&](int c) {
    ScreenCell cell = frame.At(row, c);
    return ErasableBlank(cell) && BlankLook(cell.attribute).background == background;
  };
  int end = column;
  while (end < run.last && sameBlank(end + 1)) ++end;
  int count = end - column + 1;
  bool toRowEnd = true;
  for (int c = end + 1; c <= kScreenColumns && toRowEnd; ++c) toRowEnd = sameBlank(c);
  // Erasing to the end of the line erases beyond column 80 too: only where that shows the
  // border's colour anyway.
  int outside =
      frame.border < 0 || mode_ == ColourMode::kMonochrome ? kDefaultBackground : frame.border & 7;
  bool lineEraseFits =
      columns == kScreenColumns || (border_ == frame.border && outside == background);
  MoveTo(row, column, out);
  SetAlternate(false, out);
  SetLook(ErasingLook(background), out);
  if (CanEraseIn(background) && toRowEnd && profile_->eraseLine && lineEraseFits && count > 3) {
    out += "\x1b[K";
    for (int c = column; c <= kScreenColumns; ++c) MarkErased(row, c, background);
    return run.last;
  }
  std::string erase = Csi(count, 'X');
  std::size_t eraseCost = erase.size() + (end < run.last ? Csi(count, 'C').size() : 0);
  if (CanEraseIn(background) && profile_->eraseCharacters &&
      eraseCost < static_cast<std::size_t>(count)) {
    out += erase;
    for (int c = column; c <= end; ++c) MarkErased(row, c, background);
    return end;
  }
  out += std::string(static_cast<std::size_t>(count), ' ');
  for (int c = column; c <= end; ++c) MarkErased(row, c, background);
  cursor_ = end < kScreenColumns ? std::optional<ScreenPosition>(ScreenPosition{row, end + 1})
                                 : std::nullopt;
  return end;
}

void Painter::PaintGlyph(int row, int column, ScreenCell wanted, std::string& out) {
  const EncodedGlyph& glyph = encoder_->Of(wanted.character);
  MoveTo(row, column, out);
  SetAlternate(glyph.alternate, out);
  SetLook(CellLook(wanted), out);
  out += glyph.bytes;
  ShownCell& shown = shown_[Index(row, column)];
  shown.cell = wanted;
  shown.known = Known::kExactly;
  if (column < kScreenColumns) {
    cursor_ = ScreenPosition{row, column + 1};
  } else {
    cursor_.reset();
  }
}

void Painter::MarkErased(int row, int column, int background) {
  ShownCell& shown = shown_[Index(row, column)];
  shown.known = Known::kErased;
  shown.background = static_cast<std::uint8_t>(background);
}

void Painter::PaintCursor(const ScreenSnapshot& frame, int columns, std::string& out) {
  if (!frame.cursorShown) return;
  int column = frame.visibleCursor.column > columns ? columns : frame.visibleCursor.column;
  const CursorShape shape = ShapeForScanLines(frame.cursorStartLine, frame.cursorEndLine);
  const bool shapeChanges = cursorShape_ != shape && profile_->cursorShape;
  // A frame that changes nothing leaves the cursor where it is known to be: it sends nothing.
  if (absoluteNext_ && !shapeChanges && cursorShown_ == true &&
      cursor_ == ScreenPosition{frame.visibleCursor.row, column}) {
    return;
  }
  MoveTo(frame.visibleCursor.row, column, out);
  if (shapeChanges) {
    // Steady underline or steady block. A terminal that does not know the sequence may
    // print part of it at the cursor, which is then put back in place.
    out += shape == CursorShape::kUnderline ? "\x1b[4 q" : "\x1b[2 q";
    cursorShape_ = shape;
    cursor_.reset();
    MoveTo(frame.visibleCursor.row, column, out);
  }
  if (cursorShown_ != true) {
    out += profile_->showCursor;
    cursorShown_ = true;
  }
}

bool Painter::DrawnInPen(const ShownCell& shown) const {
  if (shown.known != Known::kExactly) return false;
  if (encoder_->usesAlternate() &&
      encoder_->Of(shown.cell.character).alternate != (pen_.alternate == 1)) {
    return false;
  }
  Look look = CellLook(shown.cell);
  Look pen = pen_.look;
  const std::array<std::pair<int, int>, 5> fields = {{{look.foreground, pen.foreground},
                                                      {look.background, pen.background},
                                                      {look.bold, pen.bold},
                                                      {look.reverse, pen.reverse},
                                                      {look.blink, pen.blink}}};
  for (auto [wanted, current] : fields) {
    if (wanted >= 0 && wanted != current) return false;
  }
  return true;
}

bool Painter::BlankInPen(const ShownCell& shown) const {
  bool blank = shown.known == Known::kErased ||
               (shown.known == Known::kExactly && ErasableBlank(shown.cell));
  if (!blank || pen_.alternate == 1) return false;
  int background =
      shown.known == Known::kErased ? shown.background : BlankLook(shown.cell.attribute).background;
  return pen_.look.background == background && pen_.look.reverse != 1 && pen_.look.blink != 1;
}

std::string Painter::PlanMove(int row, int column, bool* writesCellsAgain) const {
  if (writesCellsAgain != nullptr) *writesCellsAgain = false;
  if (!absoluteNext_ && cursor_ && cursor_->row == row && cursor_->column == column) return {};
  std::string best = "\x1b[";
  if (row != 1 || column != 1) {
    best += std::to_string(row);
    if (column != 1) best += ';' + std::to_string(column);
  }
  best += 'H';
  if (!cursor_ || absoluteNext_) return best;
  auto shorter = [&best](const std::string& option) {
    if (option.size() < best.size()) best = option;
  };
  // Along the row.
  std::string across;
  if (column != cursor_->column) {
    across = profile_->columnAddress ? Csi(column, 'G') : best;
    if (column > cursor_->column) {
      std::string right = Csi(column - cursor_->column, 'C');
      if (right.size() < across.size()) across = right;
    } else {
      std::string left = Csi(cursor_->column - column, 'D');
      if (cursor_->column - column <= 3) left = std::string(cursor_->column - column, '\b');
      if (left.size() < across.size()) across = left;
    }
    std::string fromStart = "\r" + (column > 1 ? Csi(column - 1, 'C') : std::string());
    if (fromStart.size() < across.size()) across = fromStart;
  }
  // Down or up, keeping the column. Line feeds keep the column while output processing is
  // off; they never reach the last row of the terminal here, so they cannot scroll.
  std::string vertical;
  if (row != cursor_->row) {
    vertical = profile_->rowAddress ? Csi(row, 'd') : best;
    std::string relative =
        row > cursor_->row ? Csi(row - cursor_->row, 'B') : Csi(cursor_->row - row, 'A');
    if (relative.size() < vertical.size()) vertical = relative;
    if (row > cursor_->row && row - cursor_->row < static_cast<int>(vertical.size())) {
      vertical = std::string(row - cursor_->row, '\n');
    }
  }
  shorter(vertical + across);
  // Along a row, writing the cells in between again can be shorter than a move: cells
  // drawn in the current look, and blanks of the current background (a blank shows no
  // foreground, so it stays what it was).
  if (row == cursor_->row && column > cursor_->column && row <= kScreenRows &&
      column <= kScreenColumns + 1) {
    std::string again;
    for (int c = cursor_->column; c < column; ++c) {
      if (again.size() >= best.size()) return best;
      const ShownCell& shown = shown_[Index(row, c)];
      if (DrawnInPen(shown)) {
        again += encoder_->Of(shown.cell.character).bytes;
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
      ShownCell& shown = shown_[Index(row, c)];
      if (!DrawnInPen(shown) && shown.known == Known::kExactly) {
        MarkErased(row, c, pen_.look.background);
      }
    }
  }
  cursor_ = ScreenPosition{row, column};
  absoluteNext_ = false;
}

std::size_t Painter::LookChangeCost(const Look& look) const {
  Look state = pen_.look;
  std::string change = SgrChange(mode_, state, look);
  return change.empty() ? 0 : change.size() + 3;
}

void Painter::SetLook(const Look& look, std::string& out) {
  std::string change = SgrChange(mode_, pen_.look, look);
  if (!change.empty()) out += "\x1b[" + change + "m";
}

void Painter::SetAlternate(bool on, std::string& out) {
  if (!encoder_->usesAlternate() || pen_.alternate == (on ? 1 : 0)) return;
  out += on ? profile_->enterAlternate : profile_->leaveAlternate;
  pen_.alternate = on ? 1 : 0;
}

}  // namespace wordview
