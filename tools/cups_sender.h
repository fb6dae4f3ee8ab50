// Sending a job to a CUPS queue through libcups: the rendered PDF of the sheets (so that any
// printer CUPS drives prints it) or the raw printer stream (for a printer that takes the
// printer's own codes). The CUPS server is the one libcups finds (CUPS_SERVER, the client
// configuration, else the local scheduler).
#ifndef WORDVIEW_TOOLS_CUPS_SENDER_H_
#define WORDVIEW_TOOLS_CUPS_SENDER_H_

#include <string>
#include <string_view>

namespace wordview::tools {

// The end of sending a job, and wordview-print's exit code for it.
enum class CupsOutcome : int {
  kSent = 0,
  kRefused = 5,       // the queue, or the server, did not take the job
  kNoQueue = 6,       // no such queue (or no default one), or no server
  kNotAccepting = 7,  // the queue is stopped or does not accept jobs
};

struct CupsResult {
  CupsOutcome outcome = CupsOutcome::kSent;
  std::string job;    // "office-12" when sent
  std::string error;  // why not, otherwise
};

// Sends `document` to `queue` (the default destination when empty) under `title`, as a PDF
// or as raw printer data.
CupsResult SendToCups(const std::string& queue, std::string_view document, bool pdf,
                      const std::string& title);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_CUPS_SENDER_H_
