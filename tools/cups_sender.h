// Sending a job to a CUPS queue through libcups: the rendered PDF of the sheets (so that any
// printer CUPS drives prints it) or the raw printer stream (for a printer that takes the
// printer's own codes). The CUPS server is the one libcups finds (CUPS_SERVER, the client
// configuration, else the local scheduler).
#ifndef WORDVIEW_TOOLS_CUPS_SENDER_H_
#define WORDVIEW_TOOLS_CUPS_SENDER_H_

#include <memory>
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

// A CUPS queue to send a job to: opened (found and looked at) first, so that a queue that
// cannot take a job is known before the job is read, then sent the job.
class CupsQueue {
 public:
  CupsQueue();
  ~CupsQueue();
  CupsQueue(const CupsQueue&) = delete;
  CupsQueue& operator=(const CupsQueue&) = delete;

  // Finds `queue` (the default destination when empty) and checks that it takes jobs.
  CupsResult Open(const std::string& queue);
  // Sends `document` under `title`, as a PDF or as raw printer data. REQUIRES: Open succeeded.
  CupsResult Send(std::string_view document, bool pdf, const std::string& title);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_CUPS_SENDER_H_
