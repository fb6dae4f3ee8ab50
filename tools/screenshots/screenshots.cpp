// wordview-screenshots: real runs of wordview on the demo package, each driven by a key
// script on the in-memory machine, with the screen where the script ends drawn as a PNG in
// the VGA text-mode colours and the glyphs of the package's code page (437 unless
// --code-page names another). `make screenshots` keeps the pictures in the README current.
//
//   wordview-screenshots [--code-page N] PACKAGE-DIR OUTPUT-DIR
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "platform/code_page.h"
#include "platform/cp437.h"
#include "platform/memory/memory_machine.h"
#include "platform/terminal/colours.h"
#include "shell/program.h"

namespace wordview {
namespace {

// The height of a cell in pixels; its width follows from the font.
constexpr double kCellHeight = 20.0;

void SetColour(cairo_t* cr, int colour) {
  const Rgb c = VgaColour(colour & 15);
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// Draws the 80 x 25 cells, and the cursor where it is shown.
bool WritePng(const ScreenSnapshot& screen, const CodePage& page, const std::string& path) {
  // The font's proportions, measured at size 100 (small sizes are rounded by hinting) on the
  // vertical box line, which spans the whole line height: a cell that tall joins the
  // box-drawing glyphs of neighbouring rows.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* measure = cairo_create(probe);
  cairo_select_font_face(measure, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  constexpr double kMeasureSize = 100.0;
  cairo_set_font_size(measure, kMeasureSize);
  cairo_text_extents_t bar;
  cairo_text_extents(measure, "\u2502", &bar);
  cairo_text_extents_t letter;
  cairo_text_extents(measure, "M", &letter);
  cairo_destroy(measure);
  cairo_surface_destroy(probe);
  const double fontSize = kMeasureSize * kCellHeight / bar.height;
  const double cellWidth = letter.x_advance * kCellHeight / bar.height;
  const double baseline = -bar.y_bearing * kCellHeight / bar.height;

  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(kScreenColumns * cellWidth + 0.5),
      static_cast<int>(kScreenRows * kCellHeight));
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fontSize);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = screen.At(row, column);
      const double x = (column - 1) * cellWidth;
      const double y = (row - 1) * kCellHeight;
      SetColour(cr, (cell.attribute >> 4) & 7);
      cairo_rectangle(cr, x, y, cellWidth + 0.5, kCellHeight + 0.5);
      cairo_fill(cr);
      std::string glyph;
      AppendUtf8(glyph, page.Glyph(cell.character));
      if (glyph == " ") continue;
      SetColour(cr, cell.attribute & 15);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, glyph.c_str(), &extents);
      cairo_move_to(cr, x + (cellWidth - extents.x_advance) / 2, y + baseline);
      cairo_show_text(cr, glyph.c_str());
    }
  }
  if (screen.cursorShown && screen.visibleCursor.column <= kScreenColumns) {
    const ScreenCell& under = screen.At(screen.visibleCursor.row, screen.visibleCursor.column);
    SetColour(cr, under.attribute & 15);
    cairo_rectangle(cr, (screen.visibleCursor.column - 1) * cellWidth,
                    screen.visibleCursor.row * kCellHeight - 3, cellWidth, 2);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// One picture: the request the run starts with, and the keys typed, each at a wait of its
// own. The picture is the screen at the wait where the keys run out.
struct Shot {
  const char* name;
  int request;
  int displayKind;
  std::vector<std::string> keys;
};

const Shot kShots[] = {
    {"collection-d-menu", 0, 0, {}},
    {"view-range-prompt", 0, 0, {"1", "b"}},
    {"view-range-page", 0, 0, {"1", "\r", "\r"}},
    {"view-all-page", 0, 0, {"2", " ", " ", " ", " ", " ", " ", " ", " ", " ", " "}},
    {"print-dialogue", 0, 0, {"3"}},
    {"main-menu", 0, 0, {"4"}},
    {"collection-r-menu", 3, 0, {}},
    {"collection-r-entry", 3, 0, {"2"}},
    {"monochrome-main-menu", 0, 1, {"4"}},
};

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int codePage = kDefaultCodePage;
  if (args.size() == 4 && args[0] == "--code-page") {
    std::optional<int> number = ParseCodePageNumber(args[1]);
    if (!number) {
      std::cerr << "wordview-screenshots: code page '" << args[1] << "' is not one of "
                << SupportedCodePageList() << '\n';
      return 2;
    }
    codePage = *number;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::cerr << "usage: wordview-screenshots [--code-page N] PACKAGE-DIR OUTPUT-DIR\n";
    return 2;
  }
  std::string error;
  std::optional<CodePage> page = CodePage::Load(codePage, error);
  if (!page) {
    std::cerr << "wordview-screenshots: " << error << '\n';
    return 2;
  }
  const std::filesystem::path package = args[0];
  const std::filesystem::path output = args[1];
  std::filesystem::create_directories(output);
  for (const Shot& shot : kShots) {
    MemoryMachine machine;
    for (const auto& entry : std::filesystem::directory_iterator(package)) {
      if (entry.is_regular_file()) {
        machine.files.files[entry.path().filename().string()] = ReadFile(entry.path());
      }
    }
    machine.handOff.block[0] = static_cast<std::uint8_t>(shot.request);
    machine.handOff.block[5] = static_cast<std::uint8_t>(shot.displayKind);
    machine.handOff.block[13] = 1;
    for (const std::string& key : shot.keys) machine.keyboard.Type(key);
    Program program(machine.platform());
    try {
      Run(program);
      std::cerr << shot.name << ": the run ended before its keys ran out\n";
      return 1;
    } catch (const ScriptExhausted&) {
    }
    const std::string path = (output / (std::string(shot.name) + ".png")).string();
    if (!WritePng(machine.screen.state(), *page, path)) {
      std::cerr << "cannot write " << path << '\n';
      return 1;
    }
    std::cout << path << '\n';
  }
  return 0;
}

}  // namespace
}  // namespace wordview

int main(int argc, char** argv) {
  return wordview::Main(argc, argv);
}
