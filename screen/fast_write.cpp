#include "screen/fast_write.h"

#include <cstdint>

#include "shell/program.h"

namespace wordview {

namespace {

constexpr std::uint8_t kFillCommand = 255;
constexpr std::uint8_t kBlank = ' ';

}  // namespace

void FastWrite(Program& program, int attribute, std::string_view text) {
  TextScreen& screen = program.platform.screen;
  const ScreenPosition start = screen.VisibleCursor();
  const int length = static_cast<int>(text.size());
  // A text is never truncated or wrapped: one that does not fit writes nothing at all.
  if (length == 0 || length > kScreenColumns) return;
  if (start.column - 1 + length > kScreenColumns) return;

  const auto cellAttribute = static_cast<std::uint8_t>(attribute & 0xFF);
  if (length == 1 && static_cast<std::uint8_t>(text[0]) == kFillCommand) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        screen.WriteCell({row, column}, kBlank, cellAttribute);
      }
    }
    return;
  }

  for (int i = 0; i < length; ++i) {
    screen.WriteCell({start.row, start.column + i}, static_cast<std::uint8_t>(text[i]),
                     cellAttribute);
  }
  // After a text that ends in column 80 the cursor stands one past the row.
  screen.SetVisibleCursor({start.row, start.column + length});
}

}  // namespace wordview
