// The PDF of a printer stream: its sheets drawn, one at a time as the stream comes, on pages of
// the chosen paper, the 80 columns
// and 66 lines of a sheet kept, every glyph at least a quarter inch inside the edges (shrunk
// only where the sheet would not fit), in DejaVu Sans Mono. The file is written in the target's
// directory without a name (or, on a file system without unnamed files, under a name of its own),
// named and renamed into place only when it is whole, so that a reader never sees half a file.
#ifndef WORDVIEW_TOOLS_PDF_WRITER_H_
#define WORDVIEW_TOOLS_PDF_WRITER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "tools/paper_size.h"

namespace wordview::tools {

// The end of writing a PDF, and wordview-print's exit code for it.
enum class PdfOutcome : int {
  kWritten = 0,
  kWriteFailed = 1,   // any other failure (a read-only file system, cairo's own error)
  kDiskFull = 3,      // no room left for the file (ENOSPC, EDQUOT)
  kCannotCreate = 4,  // no such directory, no permission, a directory in the way
};

// Where a stream comes from: reads up to `size` bytes into `buffer` and returns how many, 0
// at the end of the stream, or kStreamUnreadable when the rest cannot be read (the PDF of
// such a stream is never put in place).
using StreamReader = std::function<std::size_t(char* buffer, std::size_t size)>;
inline constexpr std::size_t kStreamUnreadable = static_cast<std::size_t>(-1);

// The PDF's place: a file of its own made in the target's directory for each PDF, removed
// again unless the PDF is put in place. Create checks first that one can be made, so that a
// target that cannot be written fails before the stream is read.
class PdfTarget {
 public:
  explicit PdfTarget(std::string path, PaperSize paper = {})
      : path_(std::move(path)), paper_(std::move(paper)) {}
  ~PdfTarget();
  PdfTarget(const PdfTarget&) = delete;
  PdfTarget& operator=(const PdfTarget&) = delete;

  // Checks that a file can be created beside the path. On failure `error` says why.
  PdfOutcome Create(std::string& error);
  // Draws the stream into a new file beside the path under `title`, each printed code as its
  // glyph in `page`, and renames it to the path. On failure `error` says why, and the new
  // file is gone.
  PdfOutcome Write(std::string_view stream, const std::string& title, const CodePage& page,
                   std::string& error);
  // The same for a stream read as it comes: each sheet is drawn as soon as its bytes are
  // in, so that what the drawing holds is one sheet, however long the stream. A stream that
  // cannot be read to its end is kWriteFailed, and `error` is left for the reader to say.
  PdfOutcome Write(const StreamReader& read, const std::string& title, const CodePage& page,
                   std::string& error);

 private:
  PdfOutcome OpenTemporary(std::string& error);
  // Gives the unnamed file a name of its own beside the path; 0, or the errno.
  int NameUnnamed();
  void RemoveTemporary();

  std::string path_;
  PaperSize paper_;
  std::string temporary_;  // the new file's name; empty while it has none
  int fd_ = -1;
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PDF_WRITER_H_
