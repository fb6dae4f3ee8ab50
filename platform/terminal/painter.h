// Brings a terminal from what it shows to a frame with the fewest bytes: only the cells that
// differ, the shortest cursor moves between them, only the colour changes needed, runs of
// blanks erased where the terminal erases in the right background, and a full erase only
// where it costs less than the diff. What the terminal can do comes from its profile; every
// character code goes out as the glyph encoder says, so no byte of the program's text ever
// reaches the terminal as a control code.
#ifndef WORDVIEW_PLATFORM_TERMINAL_PAINTER_H_
#define WORDVIEW_PLATFORM_TERMINAL_PAINTER_H_

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_model.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/glyph_encoder.h"
#include "platform/terminal/terminal_profile.h"

namespace wordview {

// The cursor as the terminal is to show it.
enum class CursorShape { kUnderline, kBlock };

// The cursor shape for the scan lines the program asks for: an underline for the thin
// shapes of the colour and monochrome displays, a block for a tall one.
CursorShape ShapeForScanLines(int startLine, int endLine);

class Painter {
 public:
  Painter(ColourMode mode, TerminalProfile profile, GlyphEncoder encoder);
  // An xterm-compatible terminal in a UTF-8 locale, code page 437.
  explicit Painter(ColourMode mode);

  // Reading mode: a hidden cursor is still taken to the frame's visible cursor at the end of
  // every paint, where a screen reader or a braille display that follows the cursor finds
  // what to read. Off by default, when a hidden cursor stays wherever the last glyph left it.
  void ParkHiddenCursor(bool park) { parkHidden_ = park; }

  // Forgets everything the terminal was known to show: cells, colours, cursor and border.
  // The next Paint draws every cell from the frame (after a full erase where that is
  // cheaper). Called at start, after a resize, and when the program continues after a stop
  // (SIGCONT), since the screen may then show anything.
  void Invalidate();

  // Appends to `out` the bytes that make a terminal of `rows` x `columns` show `frame`: the
  // cells at the top left, the border colour around them, the cursor. Appends nothing when
  // the terminal already shows the frame. A terminal of 24 rows shows the frame's first 24.
  // REQUIRES: rows >= 24, columns >= 80.
  void Paint(const ScreenSnapshot& frame, int rows, int columns, std::string& out);

  // Whether the terminal's description says how to scroll its rows by one, up and down.
  bool CanScroll() const;
  // Appends the bytes that move what a terminal of `rows` rows shows one row up (`up`: the
  // top row goes, a blank one comes in at the bottom) or down, with the terminal's own
  // scrolling, and moves the record of what it shows with it; the next Paint draws the row
  // that came in and whatever else differs.
  // REQUIRES: CanScroll().
  void ScrollOneRow(bool up, int rows, std::string& out);

  // The bytes that put the terminal's character set back before the terminal is handed back
  // ("" when it was never changed).
  std::string LeaveSequence() const;

 private:
  // What one cell of the terminal is known to show. An erased cell is a blank of a known
  // background (kDefaultBackground: the terminal's own) whose foreground does not show.
  enum class Known : std::uint8_t { kNothing, kExactly, kErased };
  struct ShownCell {
    ScreenCell cell;
    Known known = Known::kNothing;
    std::uint8_t background = 0;  // of an erased cell
  };
  // The terminal's current state: its SGR look and whether the alternate character set is
  // on (-1 where unknown).
  struct Pen {
    Look look;
    int alternate = -1;
  };

  // A stretch of changed cells on one row, columns first to last.
  struct Run {
    int row;
    int first;
    int last;
  };
  // Above this many runs, they are drawn in reading order only.
  static constexpr std::size_t kMostRunsToOrder = 96;

  // How the cursor gets to a cell: by nothing, an absolute address, a vertical and an
  // across part, or by writing the cells in between once more. Planned by size alone; the
  // bytes are made only for the move taken.
  enum class MoveWay : std::uint8_t { kStay, kAbsolute, kParts, kAgain };
  enum class MovePart : std::uint8_t {
    kNone,
    kAddress,     // CSI n d (a row) or CSI n G (a column)
    kForward,     // CSI n B (down) or CSI n C (right)
    kBack,        // CSI n A (up) or CSI n D (left)
    kSteps,       // line feeds (down) or backspaces (left)
    kFromStart,   // a carriage return and CSI n C
    kUnavailable  // no relative way: only the absolute address goes there
  };
  struct Move {
    MoveWay way = MoveWay::kStay;
    MovePart vertical = MovePart::kNone;
    MovePart across = MovePart::kNone;
    int row = 1;
    int column = 1;
    std::size_t size = 0;
  };

  static bool SameFrame(const ScreenSnapshot& a, const ScreenSnapshot& b);
  // No full erase and repaint of `frame` can be shorter than this.
  std::size_t LeastErasedSize(const ScreenSnapshot& frame) const;
  void PaintAll(const ScreenSnapshot& frame, int rows, int columns, std::string& out);
  // The look of every attribute, for a glyph and for a blank, worked out once.
  using LookTable = std::array<Look, 512>;
  static std::size_t LookIndex(std::uint8_t attribute, bool blank) {
    return attribute * 2u + (blank ? 1u : 0u);
  }
  static std::shared_ptr<const LookTable> MakeLooks(ColourMode mode, bool blink);
  Look CellLook(ScreenCell cell) const;
  Look BlankLook(std::uint8_t attribute) const;
  Look ErasingLook(int background) const;
  // Whether a blank of this attribute may be erased rather than written, and in which
  // background the erase must be made.
  bool ErasableBlank(ScreenCell cell) const;
  bool CanEraseIn(int background) const;
  bool Shows(const ShownCell& shown, ScreenCell wanted) const;
  int EraseBackground(const ScreenSnapshot& frame) const;
  void EraseAll(const ScreenSnapshot& frame, std::string& out);
  void PaintOutside(const ScreenSnapshot& frame, int rows, int columns, std::string& out);
  void Blank(int row, int first, int last, int background, std::string& out);
  std::vector<Run> ChangedRuns(const ScreenSnapshot& frame) const;
  void PaintCells(const ScreenSnapshot& frame, int columns, std::string& out);
  void PaintRunsNearestFirst(const ScreenSnapshot& frame, const std::vector<Run>& runs, int columns,
                             std::string& out);
  void PaintRun(const ScreenSnapshot& frame, const Run& run, int columns, std::string& out);
  // Paints the blanks from `column` on (erasing where that is shorter); returns the last
  // column done.
  int PaintBlanks(const ScreenSnapshot& frame, const Run& run, int column, int columns,
                  std::string& out);
  void PaintGlyph(int row, int column, ScreenCell wanted, std::string& out);
  // Sends the cursor's shape where the frame's differs from the terminal's.
  void PaintShape(const ScreenSnapshot& frame, std::string& out);
  void PaintCursor(const ScreenSnapshot& frame, int columns, std::string& out);
  bool DrawnInPen(const ShownCell& shown) const;
  bool BlankInPen(const ShownCell& shown) const;
  // The shortest way to take the cursor to a cell.
  Move PlanMove(int row, int column) const;
  // No move from the known cursor to a cell is shorter than this.
  std::size_t LeastMoveSize(int row, int column) const;
  void AppendMove(const Move& move, std::string& out) const;
  void MoveTo(int row, int column, std::string& out);
  std::size_t LookChangeCost(const Look& look) const;
  void SetLook(const Look& look, std::string& out);
  void SetAlternate(bool on, std::string& out);
  void MarkErased(int row, int column, int background);

  ColourMode mode_;
  // Shared by the copies the painter makes to try one way of painting against another.
  std::shared_ptr<const TerminalProfile> profile_;
  std::shared_ptr<const GlyphEncoder> encoder_;
  std::shared_ptr<const LookTable> looks_;
  bool valid_ = false;
  bool alternateEnabled_ = false;
  std::array<ShownCell, kScreenRows * kScreenColumns> shown_{};
  Pen pen_;
  // The terminal's cursor position, 1-based; nullopt when not known (for instance after a
  // glyph in the last column, where terminals differ about wrapping).
  std::optional<ScreenPosition> cursor_;
  // Set at the start of a frame: its first move is absolute whatever the cursor is thought
  // to be, since the terminal may have moved it on something it did not know.
  bool absoluteNext_ = false;
  bool parkHidden_ = false;
  std::optional<bool> cursorShown_;
  std::optional<CursorShape> cursorShape_;
  // The border colour last painted and the size it was painted for.
  std::optional<int> border_;
  int borderRows_ = 0;
  int borderColumns_ = 0;
  // The frame last painted and the terminal's size then.
  std::optional<ScreenSnapshot> painted_;
  // The rows of the frame the terminal shows: 25, or 24 on a terminal of 24 rows.
  int shownRows_ = kScreenRows;
  int paintedRows_ = 0;
  int paintedColumns_ = 0;
};

// The lowest row that holds a glyph other than a blank, whatever its colours: the shell's
// prompt goes below it when the program ends. A screen cleared in colour (the farewell on red)
// does not count as written, or the prompt would scroll the screen's top line away.
// 0 when no row holds a glyph.
int LastUsedRow(const ScreenSnapshot& frame);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_PAINTER_H_
