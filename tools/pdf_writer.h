// The PDF of a printer stream: its sheets drawn as US Letter pages, the 80 columns and 66
// lines of a sheet scaled to stay inside the printable area of an ordinary printer, in
// DejaVu Sans Mono. The file is written under a name of its own in the target's directory
// and renamed into place only when it is whole, so that a reader never sees half a file.
#ifndef WORDVIEW_TOOLS_PDF_WRITER_H_
#define WORDVIEW_TOOLS_PDF_WRITER_H_

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace wordview::tools {

// The end of writing a PDF, and wordview-print's exit code for it.
enum class PdfOutcome : int {
  kWritten = 0,
  kWriteFailed = 1,   // any other failure (a read-only file system, cairo's own error)
  kDiskFull = 3,      // no room left for the file (ENOSPC, EDQUOT)
  kCannotCreate = 4,  // no such directory, no permission, a directory in the way
};

// A file created for the PDF in the target's directory, removed again unless the PDF is put
// in place. Create it first, so that a target that cannot be written fails before the
// stream is read.
class PdfTarget {
 public:
  explicit PdfTarget(std::string path) : path_(std::move(path)) {}
  ~PdfTarget();
  PdfTarget(const PdfTarget&) = delete;
  PdfTarget& operator=(const PdfTarget&) = delete;

  // Creates the temporary file. On failure `error` says why.
  PdfOutcome Create(std::string& error);
  // Draws the stream into the temporary file under `title`, each printed code as its glyph
  // in `page`, and renames it to the path.
  // REQUIRES: Create succeeded.
  PdfOutcome Write(std::string_view stream, const std::string& title, const CodePage& page,
                   std::string& error);

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PDF_WRITER_H_
