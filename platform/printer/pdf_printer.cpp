#include "platform/printer/pdf_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/printer/printed_sheets.h"

namespace wordview {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kSheetWidth = 8.5 * kPointsPerInch;
constexpr double kSheetHeight = 11.0 * kPointsPerInch;
constexpr double kCellWidth = kPointsPerInch / 10.0;  // 10 characters per inch
constexpr double kLineHeight = kPointsPerInch / 6.0;  // 6 lines per inch: 66 lines a sheet
constexpr double kLeftMargin = (kSheetWidth - kSheetColumns * kCellWidth) / 2.0;
// DejaVu Sans Mono advances 0.602 em, so 11.5 points stays inside a 7.2-point cell.
constexpr double kFontSize = 11.5;
constexpr double kBaseline = 9.0;  // from the top of a line
constexpr char kFontFamily[] = "DejaVu Sans Mono";

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS
                                                      : CAIRO_STATUS_WRITE_ERROR;
}

void DrawSheet(cairo_t* cr, const PrintedSheet& sheet) {
  for (const PrintedGlyph& glyph : sheet.glyphs) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           glyph.emphasised ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_save(cr);
    cairo_translate(cr, kLeftMargin + glyph.column * kCellWidth,
                    glyph.line * kLineHeight + kBaseline);
    if (glyph.doubleWidth) cairo_scale(cr, 2.0, 1.0);
    cairo_set_font_size(cr, kFontSize);
    cairo_move_to(cr, 0, 0);
    std::string text(Cp437GlyphUtf8(glyph.code));
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
  }
}

}  // namespace

bool RenderPdf(std::string_view stream, std::FILE* file) {
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(WriteToFile, file, kSheetWidth, kSheetHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PrintedSheet& sheet : LayOutSheets(stream)) {
    DrawSheet(cr, sheet);
    cairo_show_page(cr);
  }
  bool good = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  good = good && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // cairo and fontconfig keep their font caches for the life of the process. Nothing else
  // of the program uses fonts, so they are let go after each job rather than held to the end.
  cairo_debug_reset_static_data();
  FcFini();
  return good;
}

void PdfPrinter::Write(std::string_view bytes) {
  if (file_ == nullptr) {
    // The new file is renamed over the path at the job's end, which a directory refuses.
    struct stat existing {};
    if (stat(path_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
      throw PrinterFailure(PrinterCondition::kUnavailable, path_ + " is a directory");
    }
    // Created afresh ("x"), and closed on exec ("e") like every descriptor the program opens.
    file_ = std::fopen(TemporaryPath().c_str(), "wbxe");
    if (file_ == nullptr && errno == EEXIST) {
      // Left behind by a run that was cut short.
      std::remove(TemporaryPath().c_str());
      file_ = std::fopen(TemporaryPath().c_str(), "wbxe");
    }
    if (file_ == nullptr) {
      throw PrinterFailure(PrinterCondition::kUnavailable,
                           "cannot create " + TemporaryPath() + ": " + std::strerror(errno));
    }
    stream_.clear();
  }
  stream_.append(bytes);
}

void PdfPrinter::EndJob() {
  if (file_ == nullptr) return;
  bool good = RenderPdf(stream_, file_);
  good = std::fclose(file_) == 0 && good;
  file_ = nullptr;
  stream_.clear();
  if (!good || std::rename(TemporaryPath().c_str(), path_.c_str()) != 0) {
    std::remove(TemporaryPath().c_str());
  }
}

}  // namespace wordview
