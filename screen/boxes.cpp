#include "screen/boxes.h"

#include <algorithm>
#include <string>

#include "screen/console.h"
#include "screen/fast_write.h"
#include "shell/program.h"

namespace wordview {

namespace {

constexpr char kTopLeft = '\xDA';
constexpr char kHorizontal = '\xC4';
constexpr char kTopRight = '\xBF';
constexpr char kVertical = '\xB3';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';

// One line of the box: its two end characters around `inner` fill characters.
std::string BoxLine(char left, char fill, char right, int inner) {
  std::string line;
  line += left;
  line.append(static_cast<std::size_t>(std::max(inner, 0)), fill);
  line += right;
  return line;
}

}  // namespace

void DrawBox(Program& program) {
  BoxState& box = program.box;
  const int inner = box.boxWidth - 2;
  const int attribute = program.video.writeAttribute;

  Locate(program, box.boxTop, box.boxLeft, Step::kDrawBox);
  box.boxLine = BoxLine(kTopLeft, kHorizontal, kTopRight, inner);
  FastWrite(program, attribute, box.boxLine);

  // The middle rows blank the interior as they draw the sides.
  box.boxLine = BoxLine(kVertical, ' ', kVertical, inner);
  for (int i = 1; i <= box.boxHeight - 2; ++i) {
    Locate(program, box.boxTop + i, box.boxLeft, Step::kDrawBoxMiddle);
    FastWrite(program, attribute, box.boxLine);
  }

  // A box of height 1 is drawn like one of height 2.
  const int bottom = std::max(box.boxTop + box.boxHeight - 1, box.boxTop + 1);
  Locate(program, bottom, box.boxLeft, Step::kDrawBoxBottom);
  box.boxLine = BoxLine(kBottomLeft, kHorizontal, kBottomRight, inner);
  FastWrite(program, attribute, box.boxLine);
}

void ClearRows(Program& program) {
  for (int row = program.box.clearFromRow; row <= program.box.clearToRow; ++row) {
    BlankRow(program, row, Step::kClearRows);
  }
}

void BlankRow(Program& program, int row, Step step) {
  Locate(program, row, 1, step);
  FastWrite(program, program.video.writeAttribute, program.text.blankLine);
}

}  // namespace wordview
