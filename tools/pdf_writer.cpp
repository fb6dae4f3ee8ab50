#include "tools/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tools/printed_sheets.h"

namespace wordview::tools {

namespace {

constexpr double kPointsPerInch = 72.0;
// The sheet's 66 lines at 6 to the inch and its 80 columns at 10, as the printer sets them.
constexpr double kNaturalLineHeight = kPointsPerInch / 6.0;
constexpr double kNaturalCellWidth = kPointsPerInch / 10.0;
// A printer's unprintable edge is a quarter of an inch at most, so no glyph comes nearer the
// edge than that. A glyph stays inside its cell's width; its accent or tail may stand out of
// the line by about a seventh of a line, so the lines keep a little more from the top and
// the foot.
constexpr double kSideEdge = 0.25 * kPointsPerInch;
constexpr double kTopEdge = 0.3 * kPointsPerInch;
// DejaVu Sans Mono advances 0.602 em, so this size stays inside a cell.
constexpr double kNaturalFontSize = 11.5;
constexpr double kNaturalBaseline = 9.0;  // from the top of a line
constexpr char kFontFamily[] = "DejaVu Sans Mono";
// The stream is read and laid out this much at a time.
constexpr std::size_t kStreamChunkBytes = 64 * 1024;

// Where the cells of a sheet stand on the paper: at their natural size where it fits inside
// the edges, else shrunk alike in both directions until they do, and centred.
struct SheetLayout {
  explicit SheetLayout(const PaperSize& paper) : width(paper.width), height(paper.height) {
    double naturalWidth = kSheetColumns * kNaturalCellWidth;
    double naturalHeight = kSheetLines * kNaturalLineHeight;
    double scale = std::min(
        {1.0, (width - 2 * kSideEdge) / naturalWidth, (height - 2 * kTopEdge) / naturalHeight});
    cellWidth = scale * kNaturalCellWidth;
    lineHeight = scale * kNaturalLineHeight;
    fontSize = scale * kNaturalFontSize;
    baseline = scale * kNaturalBaseline;
    left = (width - kSheetColumns * cellWidth) / 2.0;
    top = (height - kSheetLines * lineHeight) / 2.0;
  }
  double width;
  double height;
  double cellWidth;
  double lineHeight;
  double fontSize;
  double baseline;
  double left;
  double top;
};

PdfOutcome OutcomeOfError(int error, PdfOutcome otherwise) {
  return error == ENOSPC || error == EDQUOT ? PdfOutcome::kDiskFull : otherwise;
}

// Where cairo's bytes go, and the first error writing them.
struct Sink {
  int fd;
  int error = 0;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  while (length > 0 && sink->error == 0) {
    ssize_t written = write(sink->fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      sink->error = written < 0 ? errno : EIO;
      break;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return sink->error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The glyphs of the sheets, drawn a sheet at a time: each sheet's glyphs of one style (normal
// or emphasised, single or double width) with one call, from a font made once for each style
// and the glyph of each code looked up once.
class SheetPainter {
 public:
  SheetPainter(cairo_t* cr, const CodePage& page, const SheetLayout& at)
      : cr_(cr), page_(page), at_(at) {
    for (int style = 0; style < kStyles; ++style) {
      bool bold = (style & kEmphasised) != 0;
      cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                             bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      // A double-width glyph is its glyph drawn twice as wide from the same place.
      cairo_matrix_t size;
      cairo_matrix_init_scale(&size, (style & kDoubleWidth) ? 2 * at_.fontSize : at_.fontSize,
                              at_.fontSize);
      cairo_set_font_matrix(cr_, &size);
      fonts_[style] = cairo_scaled_font_reference(cairo_get_scaled_font(cr_));
    }
  }
  ~SheetPainter() {
    for (cairo_scaled_font_t* font : fonts_) cairo_scaled_font_destroy(font);
  }
  SheetPainter(const SheetPainter&) = delete;
  SheetPainter& operator=(const SheetPainter&) = delete;

  void Draw(const PrintedSheet& sheet) {
    for (std::vector<cairo_glyph_t>& glyphs : placed_) glyphs.clear();
    for (const PrintedGlyph& glyph : sheet.glyphs) {
      int style = (glyph.emphasised ? kEmphasised : 0) | (glyph.doubleWidth ? kDoubleWidth : 0);
      double x = at_.left + glyph.column * at_.cellWidth;
      double y = at_.top + glyph.line * at_.lineHeight + at_.baseline;
      for (const cairo_glyph_t& shape : Shapes(style, glyph.code)) {
        placed_[style].push_back({shape.index, x + shape.x, y + shape.y});
      }
    }
    for (int style = 0; style < kStyles; ++style) {
      if (placed_[style].empty()) continue;
      cairo_set_scaled_font(cr_, fonts_[style]);
      cairo_show_glyphs(cr_, placed_[style].data(), static_cast<int>(placed_[style].size()));
    }
  }

 private:
  static constexpr int kEmphasised = 1;
  static constexpr int kDoubleWidth = 2;
  static constexpr int kStyles = 4;

  // The glyphs that draw `code` in a style, placed from its origin.
  const std::vector<cairo_glyph_t>& Shapes(int style, std::uint8_t code) {
    std::optional<std::vector<cairo_glyph_t>>& shapes = shapes_[style][code];
    if (!shapes) {
      shapes.emplace();
      std::string text;
      AppendUtf8(text, page_.Glyph(code));
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      if (cairo_scaled_font_text_to_glyphs(fonts_[style], 0, 0, text.data(),
                                           static_cast<int>(text.size()), &glyphs, &count, nullptr,
                                           nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
        shapes->assign(glyphs, glyphs + count);
      }
      cairo_glyph_free(glyphs);
    }
    return *shapes;
  }

  cairo_t* cr_;
  const CodePage& page_;
  const SheetLayout& at_;
  std::array<cairo_scaled_font_t*, kStyles> fonts_{};
  std::array<std::array<std::optional<std::vector<cairo_glyph_t>>, 256>, kStyles> shapes_;
  std::array<std::vector<cairo_glyph_t>, kStyles> placed_;
};

// How drawing a stream ended.
enum class Rendered { kWhole, kUnreadable, kCairoFailed };

// Draws the sheets of the stream `read` gives, each as soon as it is laid out.
Rendered Render(const StreamReader& read, const std::string& title, const CodePage& page,
                const PaperSize& paper, Sink& sink) {
  SheetLayout layout(paper);
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(WriteToSink, &sink, layout.width, layout.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "wordview-print");
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  bool unreadable = false;
  {
    SheetPainter painter(cr, page, layout);
    SheetLayouter layouter([&](const PrintedSheet& sheet) {
      painter.Draw(sheet);
      cairo_show_page(cr);
    });
    std::vector<char> buffer(kStreamChunkBytes);
    for (std::size_t got; (got = read(buffer.data(), buffer.size())) > 0;) {
      if (got == kStreamUnreadable) {
        unreadable = true;
        break;
      }
      layouter.Feed(std::string_view(buffer.data(), got));
    }
    if (!unreadable) layouter.Finish();
  }
  bool good = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  good = good && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // cairo and fontconfig keep their font caches to the end of the process; let go of them
  // here, so that what the tool holds when it ends is only what it leaked.
  cairo_debug_reset_static_data();
  FcFini();
  if (unreadable) return Rendered::kUnreadable;
  return good ? Rendered::kWhole : Rendered::kCairoFailed;
}

}  // namespace

PdfTarget::~PdfTarget() {
  RemoveTemporary();
}

PdfOutcome PdfTarget::OpenTemporary(std::string& error) {
  struct stat existing {};
  if (stat(path_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    error = path_ + " is a directory";
    return PdfOutcome::kCannotCreate;
  }
  // The PDF is renamed into place: a device or a FIFO there (/dev/null, a terminal) would be
  // replaced by it, not written to.
  if (lstat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
      !S_ISLNK(existing.st_mode)) {
    error = path_ + " is not a plain file; the PDF would take its place";
    return PdfOutcome::kCannotCreate;
  }
  auto slash = path_.rfind('/');
  std::string directory = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  // A file without a name where the file system has them: the PDF gets one only when it is
  // whole, so that a tool killed while it draws (its wordview ended by a signal, say) leaves
  // nothing behind. The mode is that of any new file, as the umask leaves it.
  fd_ = open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) return PdfOutcome::kWritten;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    int code = errno;
    error = "cannot create a file beside " + path_ + ": " + std::strerror(code);
    return OutcomeOfError(code, PdfOutcome::kCannotCreate);
  }
  // Else a name of its own (mkostemp), never one a file of the user's might have.
  std::vector<char> name;
  std::string pattern = directory + "." + base + ".XXXXXX";
  name.assign(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    int code = errno;
    error = "cannot create a file beside " + path_ + ": " + std::strerror(code);
    return OutcomeOfError(code, PdfOutcome::kCannotCreate);
  }
  temporary_ = name.data();
  // The PDF is read by whoever may read a file the user creates there, as any new file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
  return PdfOutcome::kWritten;
}

void PdfTarget::RemoveTemporary() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

int PdfTarget::NameUnnamed() {
  auto slash = path_.rfind('/');
  std::string directory = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string self = "/proc/self/fd/" + std::to_string(fd_);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = directory + "." + base + "." + std::to_string(random() % 1000000000u);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

PdfOutcome PdfTarget::Create(std::string& error) {
  // Made and removed again at once: a run ended while the stream is still coming (the
  // program that sends it was killed, say) leaves nothing behind.
  PdfOutcome outcome = OpenTemporary(error);
  RemoveTemporary();
  return outcome;
}

PdfOutcome PdfTarget::Write(std::string_view stream, const std::string& title, const CodePage& page,
                            std::string& error) {
  return Write(
      [&stream](char* buffer, std::size_t size) {
        std::size_t taken = std::min(size, stream.size());
        std::copy_n(stream.data(), taken, buffer);
        stream.remove_prefix(taken);
        return taken;
      },
      title, page, error);
}

PdfOutcome PdfTarget::Write(const StreamReader& read, const std::string& title,
                            const CodePage& page, std::string& error) {
  if (PdfOutcome opened = OpenTemporary(error); opened != PdfOutcome::kWritten) return opened;
  Sink sink{fd_};
  Rendered rendered = Render(read, title, page, paper_, sink);
  if (rendered == Rendered::kUnreadable) {
    RemoveTemporary();
    return PdfOutcome::kWriteFailed;
  }
  if (sink.error == 0 && fsync(fd_) != 0) sink.error = errno;
  if (sink.error == 0 && rendered == Rendered::kWhole && temporary_.empty()) {
    sink.error = NameUnnamed();
  }
  int closed = close(fd_);
  if (sink.error == 0 && closed != 0) sink.error = errno;
  fd_ = -1;
  if (sink.error != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(sink.error);
    return OutcomeOfError(sink.error, PdfOutcome::kWriteFailed);
  }
  if (rendered == Rendered::kCairoFailed) {
    error = "cannot draw the PDF of " + path_;
    return PdfOutcome::kWriteFailed;
  }
  if (rename(temporary_.c_str(), path_.c_str()) != 0) {
    int code = errno;
    error = "cannot put the PDF in place at " + path_ + ": " + std::strerror(code);
    return OutcomeOfError(code, PdfOutcome::kWriteFailed);
  }
  temporary_.clear();
  return PdfOutcome::kWritten;
}

}  // namespace wordview::tools
