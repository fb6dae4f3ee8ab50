#include "platform/terminal/painter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string_view>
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

// Whether the pen shows `look` already: every field the look asks for is the pen's. No SGR
// change is needed then, and none is made.
bool PenHolds(const Look& pen, const Look& look) {
  auto holds = [](int current, int wanted) { return wanted < 0 || wanted == current; };
  return holds(pen.foreground, look.foreground) && holds(pen.background, look.background) &&
         holds(pen.bold, look.bold) && holds(pen.reverse, look.reverse) &&
         holds(pen.blink, look.blink);
}

// The decimal digits of n >= 0.
std::size_t Digits(int n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// The size of Csi(n, final).
std::size_t CsiSize(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}

// The size of "ESC [ row ; column H", each number left out where it is 1 (the row only
// where the column is 1 too).
std::size_t AbsoluteSize(int row, int column) {
  if (row == 1 && column == 1) return 3;
  return 3 + Digits(row) + (column != 1 ? 1 + Digits(column) : 0);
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
      encoder_(std::make_shared<const GlyphEncoder>(std::move(encoder))),
      looks_(MakeLooks(mode, profile_->blink)) {}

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

std::shared_ptr<const Painter::LookTable> Painter::MakeLooks(ColourMode mode, bool blink) {
  auto looks = std::make_shared<LookTable>();
  for (int attribute = 0; attribute < 256; ++attribute) {
    auto byte = static_cast<std::uint8_t>(attribute);
    (*looks)[LookIndex(byte, false)] = LookOf(mode, byte, blink, false);
    (*looks)[LookIndex(byte, true)] = LookOf(mode, byte, blink, true);
  }
  return looks;
}

Look Painter::CellLook(ScreenCell cell) const {
  return (*looks_)[LookIndex(cell.attribute, IsBlank(cell.character))];
}

Look Painter::ErasingLook(int background) const {
  // Neither blinking nor reverse video may go into an erase.
  return Look{-1, background, -1, mode_ == ColourMode::kMonochrome ? 0 : -1,
              profile_->blink ? 0 : -1};
}

Look Painter::BlankLook(std::uint8_t attribute) const {
  return (*looks_)[LookIndex(attribute, true)];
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
  // A flush comes at every wait; most find the terminal showing the frame already.
  if (valid_ && painted_ && SameFrame(*painted_, frame) && paintedRows_ == rows &&
      paintedColumns_ == columns &&
      (!parkHidden_ || painted_->visibleCursor == frame.visibleCursor)) {
    return;
  }
  // Between two frames the terminal may have been sent something it does not know and shown
  // part of it (a web terminal prints the space of a cursor-shape sequence): the first move
  // of every frame is absolute, so what follows never lands beside its place.
  absoluteNext_ = true;
  shownRows_ = std::min(rows, kScreenRows);
  if (!alternateEnabled_ && encoder_->usesAlternate()) {
    out += profile_->enableAlternate;
    alternateEnabled_ = true;
  }
  // The shorter of two ways is sent: the diff from what the terminal shows, and a full erase
  // followed by the cells that differ from the erased screen. The erase is tried only where
  // it can be the shorter: it costs at least its own bytes and every glyph that is not a
  // blank.
  if (valid_) {
    Painter before = *this;
    std::size_t start = out.size();
    PaintAll(frame, rows, columns, out);
    std::size_t diffSize = out.size() - start;
    if (diffSize > LeastErasedSize(frame)) {
      std::string erasedOut;
      before.EraseAll(frame, erasedOut);
      before.PaintAll(frame, rows, columns, erasedOut);
      if (erasedOut.size() < diffSize) {
        *this = std::move(before);
        out.replace(start, std::string::npos, erasedOut);
      }
    }
  } else {
    EraseAll(frame, out);
    PaintAll(frame, rows, columns, out);
  }
  painted_ = frame;
  paintedRows_ = rows;
  paintedColumns_ = columns;
}

bool Painter::CanScroll() const {
  return !profile_->scrollForward.empty() && !profile_->scrollReverse.empty();
}

void Painter::ScrollOneRow(bool up, int rows, std::string& out) {
  const int last = std::min(rows, kScreenRows);
  absoluteNext_ = true;
  MoveTo(up ? last : 1, 1, out);
  out += up ? profile_->scrollForward : profile_->scrollReverse;
  // The rows move; the one that comes in holds whatever the terminal scrolls in.
  auto row = [this](int r) { return shown_.begin() + Index(r, 1); };
  if (up) {
    std::move(row(2), row(last) + kScreenColumns, row(1));
  } else {
    std::move_backward(row(1), row(last), row(last) + kScreenColumns);
  }
  for (auto cell = row(up ? last : 1); cell != row(up ? last : 1) + kScreenColumns; ++cell) {
    cell->known = Known::kNothing;
  }
  // What lies right of column 80 moved too, and the next frame is never the one painted.
  border_.reset();
  painted_.reset();
}

bool Painter::SameFrame(const ScreenSnapshot& a, const ScreenSnapshot& b) {
  return a.cells == b.cells && a.border == b.border && a.cursorShown == b.cursorShown &&
         (!a.cursorShown ||
          (a.visibleCursor == b.visibleCursor && a.cursorStartLine == b.cursorStartLine &&
           a.cursorEndLine == b.cursorEndLine));
}

std::size_t Painter::LeastErasedSize(const ScreenSnapshot& frame) const {
  std::size_t size = std::string_view("\x1b[0m\x1b[2J").size();
  for (const ScreenCell& cell : std::span(frame.cells).first(shownRows_ * kScreenColumns)) {
    if (!IsBlank(cell.character)) size += encoder_->Of(cell.character).bytes.size();
  }
  return size;
}

void Painter::PaintAll(const ScreenSnapshot& frame, int rows, int columns, std::string& out) {
  if (!frame.cursorShown && cursorShown_ != false && !profile_->hideCursor.empty()) {
    out += profile_->hideCursor;
    cursorShown_ = false;
  }
  PaintShape(frame, out);
  PaintOutside(frame, rows, columns, out);
  PaintCells(frame, columns, out);
  PaintCursor(frame, columns, out);
}

void Painter::PaintShape(const ScreenSnapshot& frame, std::string& out) {
  if (!frame.cursorShown || !profile_->cursorShape) return;
  const CursorShape shape = ShapeForScanLines(frame.cursorStartLine, frame.cursorEndLine);
  if (cursorShape_ == shape) return;
  // Steady underline or steady block, sent before the cells at the top left: a terminal that
  // does not know the sequence prints part of it there (a web terminal shows " q"), and the
  // cells it may cover are drawn again with the rest of the frame.
  const std::string_view sequence = shape == CursorShape::kUnderline ? "\x1b[4 q" : "\x1b[2 q";
  MoveTo(1, 1, out);
  out += sequence;
  cursorShape_ = shape;
  cursor_.reset();
  for (int column = 1; column <= static_cast<int>(sequence.size()); ++column) {
    shown_[Index(1, column)].known = Known::kNothing;
  }
}

int Painter::EraseBackground(const ScreenSnapshot& frame) const {
  // Erase in the background most blank cells have, so that only the other cells need
  // drawing; a terminal that erases in its own background only gets that.
  if (!profile_->backgroundErase) return kDefaultBackground;
  std::array<int, kDefaultBackground + 1> counts{};
  for (const ScreenCell& cell : std::span(frame.cells).first(shownRows_ * kScreenColumns)) {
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
    for (int row = 1; row <= shownRows_; ++row) {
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
  for (int row = 1; row <= shownRows_; ++row) {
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
  std::vector<Look> looks;
  looks.reserve(runs.size());
  for (const Run& run : runs) looks.push_back(CellLook(frame.At(run.row, run.first)));
  // The price of a look change depends only on the pen, which stays the same while the
  // next run is chosen: each distinct look is priced once a choice.
  std::vector<std::pair<Look, std::size_t>> lookCosts;
  auto priced = [&](std::size_t i) {
    std::size_t cost = PlanMove(runs[i].row, runs[i].first).size;
    auto known = std::find_if(lookCosts.begin(), lookCosts.end(),
                              [&](const auto& entry) { return entry.first == looks[i]; });
    if (known == lookCosts.end()) {
      lookCosts.emplace_back(looks[i], LookChangeCost(looks[i]));
      known = lookCosts.end() - 1;
    }
    return cost + known->second;
  };
  // The choice is the cheapest run, the first in reading order among equals. The run that
  // follows the cursor is priced first, as it is most often the one; a run that cannot beat
  // the best so far is then left unpriced.
  // The runs not painted yet, in reading order.
  std::vector<std::size_t> pending(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) pending[i] = i;
  while (!pending.empty()) {
    lookCosts.clear();
    std::size_t best = pending.size();  // a place in pending
    std::size_t bestCost = 0;
    const bool placed = cursor_ && !absoluteNext_;
    if (placed) {
      for (std::size_t p = 0; p < pending.size(); ++p) {
        const Run& run = runs[pending[p]];
        if (run.row < cursor_->row || (run.row == cursor_->row && run.first < cursor_->column)) {
          continue;
        }
        best = p;
        bestCost = priced(pending[p]);
        break;
      }
    }
    for (std::size_t p = 0; p < pending.size(); ++p) {
      if (p == best) continue;
      const Run& run = runs[pending[p]];
      const std::size_t least =
          placed ? LeastMoveSize(run.row, run.first) : AbsoluteSize(run.row, run.first);
      if (best != pending.size() && (least > bestCost || (least == bestCost && p > best))) {
        continue;
      }
      std::size_t cost = priced(pending[p]);
      if (best == pending.size() || cost < bestCost || (cost == bestCost && p < best)) {
        best = p;
        bestCost = cost;
      }
    }
    const std::size_t chosen = pending[best];
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(best));
    PaintRun(frame, runs[chosen], columns, out);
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
  // Blanks and erases look the same in either character set: the alternate set stays as it
  // is, rather than going off and on again around every blank between line-drawing glyphs.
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
  int column = frame.visibleCursor.column > columns ? columns : frame.visibleCursor.column;
  // A frame that changes nothing leaves the cursor where it is known to be: it sends nothing.
  const bool inPlace = absoluteNext_ && cursor_ == ScreenPosition{frame.visibleCursor.row, column};
  if (!frame.cursorShown) {
    if (parkHidden_ && !inPlace) MoveTo(frame.visibleCursor.row, column, out);
    return;
  }
  if (inPlace && cursorShown_ == true) return;
  MoveTo(frame.visibleCursor.row, column, out);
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
  if (!blank) return false;
  int background =
      shown.known == Known::kErased ? shown.background : BlankLook(shown.cell.attribute).background;
  return pen_.look.background == background && pen_.look.reverse != 1 && pen_.look.blink != 1;
}

std::size_t Painter::LeastMoveSize(int row, int column) const {
  if (row == cursor_->row) return column == cursor_->column ? 0 : 1;
  // Down: a line feed a row, or 3 bytes at least; up: 3 bytes at least. Right: 3 bytes at
  // least; left: a backspace a column, or a carriage return to the first column.
  const int down = row - cursor_->row;
  const std::size_t vertical = down > 0 ? static_cast<std::size_t>(std::min(down, 3)) : 3;
  std::size_t across = 0;
  if (column > cursor_->column) {
    across = 3;
  } else if (column < cursor_->column) {
    across = column == 1 ? 1 : static_cast<std::size_t>(std::min(cursor_->column - column, 3));
  }
  return std::min(AbsoluteSize(row, column), vertical + across);
}

Painter::Move Painter::PlanMove(int row, int column) const {
  Move move;
  move.row = row;
  move.column = column;
  if (!absoluteNext_ && cursor_ && cursor_->row == row && cursor_->column == column) return move;
  move.way = MoveWay::kAbsolute;
  move.size = AbsoluteSize(row, column);
  if (!cursor_ || absoluteNext_) return move;
  // Along the row.
  std::size_t across = 0;
  if (column != cursor_->column) {
    move.across = profile_->columnAddress ? MovePart::kAddress : MovePart::kUnavailable;
    across = profile_->columnAddress ? CsiSize(column) : move.size;
    auto shorter = [&](MovePart part, std::size_t size) {
      if (size < across) {
        move.across = part;
        across = size;
      }
    };
    if (column > cursor_->column) {
      shorter(MovePart::kForward, CsiSize(column - cursor_->column));
    } else {
      int left = cursor_->column - column;
      if (left <= 3) {
        shorter(MovePart::kSteps, static_cast<std::size_t>(left));
      } else {
        shorter(MovePart::kBack, CsiSize(left));
      }
    }
    shorter(MovePart::kFromStart, 1 + (column > 1 ? CsiSize(column - 1) : 0));
  }
  // Down or up, keeping the column. Line feeds keep the column while output processing is
  // off; they never reach the last row of the terminal here, so they cannot scroll.
  std::size_t vertical = 0;
  if (row != cursor_->row) {
    move.vertical = profile_->rowAddress ? MovePart::kAddress : MovePart::kUnavailable;
    vertical = profile_->rowAddress ? CsiSize(row) : move.size;
    std::size_t relative = CsiSize(row > cursor_->row ? row - cursor_->row : cursor_->row - row);
    if (relative < vertical) {
      move.vertical = row > cursor_->row ? MovePart::kForward : MovePart::kBack;
      vertical = relative;
    }
    if (row > cursor_->row && static_cast<std::size_t>(row - cursor_->row) < vertical) {
      move.vertical = MovePart::kSteps;
      vertical = static_cast<std::size_t>(row - cursor_->row);
    }
  }
  // A part without a relative way costs the absolute address, so it never wins here.
  if (vertical + across < move.size) {
    move.way = MoveWay::kParts;
    move.size = vertical + across;
  }
  // Along a row, writing the cells in between again can be shorter than a move: cells
  // drawn in the current look, and blanks of the current background (a blank shows no
  // foreground, so it stays what it was).
  if (row == cursor_->row && column > cursor_->column && row <= kScreenRows &&
      column <= kScreenColumns + 1) {
    std::size_t again = 0;
    for (int c = cursor_->column; c < column; ++c) {
      if (again >= move.size) return move;
      const ShownCell& shown = shown_[Index(row, c)];
      if (DrawnInPen(shown)) {
        again += encoder_->Of(shown.cell.character).bytes.size();
      } else if (BlankInPen(shown)) {
        again += 1;
      } else {
        return move;
      }
    }
    if (again < move.size) {
      move.way = MoveWay::kAgain;
      move.size = again;
    }
  }
  return move;
}

void Painter::AppendMove(const Move& move, std::string& out) const {
  switch (move.way) {
    case MoveWay::kStay:
      return;
    case MoveWay::kAbsolute:
      out += "\x1b[";
      if (move.row != 1 || move.column != 1) {
        out += std::to_string(move.row);
        if (move.column != 1) {
          out += ';';
          out += std::to_string(move.column);
        }
      }
      out += 'H';
      return;
    case MoveWay::kParts: {
      int down = move.row - cursor_->row;
      int right = move.column - cursor_->column;
      switch (move.vertical) {
        case MovePart::kAddress:
          out += Csi(move.row, 'd');
          break;
        case MovePart::kForward:
          out += Csi(down, 'B');
          break;
        case MovePart::kBack:
          out += Csi(-down, 'A');
          break;
        case MovePart::kSteps:
          out.append(static_cast<std::size_t>(down), '\n');
          break;
        default:
          break;
      }
      switch (move.across) {
        case MovePart::kAddress:
          out += Csi(move.column, 'G');
          break;
        case MovePart::kForward:
          out += Csi(right, 'C');
          break;
        case MovePart::kBack:
          out += Csi(-right, 'D');
          break;
        case MovePart::kSteps:
          out.append(static_cast<std::size_t>(-right), '\b');
          break;
        case MovePart::kFromStart:
          out += '\r';
          if (move.column > 1) out += Csi(move.column - 1, 'C');
          break;
        default:
          break;
      }
      return;
    }
    case MoveWay::kAgain:
      for (int c = cursor_->column; c < move.column; ++c) {
        const ShownCell& shown = shown_[Index(move.row, c)];
        if (DrawnInPen(shown)) {
          out += encoder_->Of(shown.cell.character).bytes;
        } else {
          out += ' ';
        }
      }
      return;
  }
}

void Painter::MoveTo(int row, int column, std::string& out) {
  // Most cells follow the one drawn before them: nothing to plan.
  if (!absoluteNext_ && cursor_ && cursor_->row == row && cursor_->column == column) return;
  Move move = PlanMove(row, column);
  AppendMove(move, out);
  if (move.way == MoveWay::kAgain) {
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
  if (PenHolds(pen_.look, look)) return 0;
  Look state = pen_.look;
  std::string change = SgrChange(mode_, state, look);
  return change.empty() ? 0 : change.size() + 3;
}

void Painter::SetLook(const Look& look, std::string& out) {
  if (PenHolds(pen_.look, look)) return;
  std::string change = SgrChange(mode_, pen_.look, look);
  if (!change.empty()) out += "\x1b[" + change + "m";
}

void Painter::SetAlternate(bool on, std::string& out) {
  if (!encoder_->usesAlternate() || pen_.alternate == (on ? 1 : 0)) return;
  out += on ? profile_->enterAlternate : profile_->leaveAlternate;
  pen_.alternate = on ? 1 : 0;
}

}  // namespace wordview
