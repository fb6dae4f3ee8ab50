// Brings a terminal from what it shows to a frame with the fewest bytes: only the cells that
// differ, the shortest cursor moves between them, and only the colour changes needed. Every
// character code goes out as its code page 437 glyph in UTF-8, so no byte of the program's
// text ever reaches the terminal as a control code.
#ifndef WORDVIEW_PLATFORM_TERMINAL_PAINTER_H_
#define WORDVIEW_PLATFORM_TERMINAL_PAINTER_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_model.h"
#include "platform/terminal/colours.h"

namespace wordview {

// The cursor as the terminal is to show it.
enum class CursorShape { kUnderline, kBlock };

// The cursor shape for the scan lines the program asks for: an underline for the thin
// shapes of the colour and monochrome displays, a block for a tall one.
CursorShape ShapeForScanLines(int startLine, int endLine);

class Painter {
 public:
  explicit Painter(ColourMode mode) : mode_(mode) {}

  // Forgets everything the terminal was known to show: cells, colours, cursor and border.
  // The next Paint erases the terminal and draws every cell from the frame. Called at start,
  // after a resize, and when the program continues after a stop (SIGCONT), since the screen
  // may then show anything.
  void Invalidate();

  // Appends to `out` the bytes that make a terminal of `rows` x `columns` show `frame`: the
  // cells at the top left, the border colour around them, the cursor. Appends nothing when
  // the terminal already shows the frame.
  // REQUIRES: rows >= 25, columns >= 80.
  void Paint(const ScreenSnapshot& frame, int rows, int columns, std::string& out);

 private:
  // What one cell of the terminal is known to show. An erased cell is a blank of a known
  // background whose foreground is the terminal's own.
  enum class Known : std::uint8_t { kNothing, kExactly, kErased };
  struct ShownCell {
    ScreenCell cell;
    Known known = Known::kNothing;
  };
  // The terminal's current SGR state; -1 where unknown. A background of 16 is the
  // terminal's own default background.
  struct Pen {
    int foreground = -1;
    int background = -1;
    int blink = -1;
  };
  static constexpr int kDefaultBackground = 16;

  // A stretch of changed cells on one row, columns first to last.
  struct Run {
    int row;
    int first;
    int last;
  };
  // Above this many runs, they are drawn in reading order only.
  static constexpr std::size_t kMostRunsToOrder = 96;

  static int MostCommonBackground(const ScreenSnapshot& frame);
  bool Shows(const ShownCell& shown, ScreenCell wanted) const;
  bool ErasingIsShorter(const ScreenSnapshot& frame) const;
  void EraseAll(const ScreenSnapshot& frame, std::string& out);
  void PaintOutside(const ScreenSnapshot& frame, int rows, int columns, std::string& out);
  std::vector<Run> ChangedRuns(const ScreenSnapshot& frame) const;
  void PaintCells(const ScreenSnapshot& frame, std::string& out);
  void PaintRunsNearestFirst(const ScreenSnapshot& frame, const std::vector<Run>& runs,
                             std::string& out);
  void PaintRun(const ScreenSnapshot& frame, const Run& run, std::string& out);
  void PaintCursor(const ScreenSnapshot& frame, int columns, std::string& out);
  bool DrawnInPen(const ShownCell& shown) const;
  bool BlankInPen(const ShownCell& shown) const;
  // The shortest bytes that take the cursor to a cell; `writesCellsAgain` tells whether
  // they do it by writing the cells in between once more.
  std::string PlanMove(int row, int column, bool* writesCellsAgain = nullptr) const;
  void MoveTo(int row, int column, std::string& out);
  std::string PenChange(int foreground, int background, int blink) const;
  void SetPen(int foreground, int background, int blink, std::string& out);
  void SetAttribute(std::uint8_t attribute, std::string& out);

  ColourMode mode_;
  bool valid_ = false;
  std::array<ShownCell, kScreenRows * kScreenColumns> shown_{};
  Pen pen_;
  // The terminal's cursor position, 1-based; nullopt when not known (for instance after a
  // glyph in column 80, where terminals differ about wrapping).
  std::optional<ScreenPosition> cursor_;
  std::optional<bool> cursorShown_;
  std::optional<CursorShape> cursorShape_;
  // The border colour last painted and the size it was painted for.
  std::optional<int> border_;
  int borderRows_ = 0;
  int borderColumns_ = 0;
};

// The lowest row that holds a glyph other than a blank, whatever its colours: the shell's
// prompt goes below it when the program ends. A screen cleared in colour (the farewell on red)
// does not count as written, or the prompt would scroll the screen's top line away.
// 0 when no row holds a glyph.
int LastUsedRow(const ScreenSnapshot& frame);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_PAINTER_H_
