// The PDF destination: each job rendered as a PDF of its sheets, 8.5 x 11 inches with a grid
// of 10 characters and 6 lines to the inch, in DejaVu Sans Mono.
#ifndef WORDVIEW_PLATFORM_PRINTER_PDF_PRINTER_H_
#define WORDVIEW_PLATFORM_PRINTER_PDF_PRINTER_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wordview {

// Gathers the stream of a job and, at its end, replaces the file at `path` with its PDF. The
// new file is written beside the old one and renamed over it, so that a reader never sees
// half a file.
class PdfPrinter : public PrinterPort {
 public:
  explicit PdfPrinter(std::string path) : path_(std::move(path)) {}
  ~PdfPrinter() override { EndJob(); }
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  // Raises kUnavailable when the file cannot be created.
  void Write(std::string_view bytes) override;
  void EndJob() override;

 private:
  std::string TemporaryPath() const { return path_ + ".tmp"; }

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string stream_;
};

// Renders a printer stream as PDF into `file`. Returns false when cairo reports an error.
bool RenderPdf(std::string_view stream, std::FILE* file);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PDF_PRINTER_H_
