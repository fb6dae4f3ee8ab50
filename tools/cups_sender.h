// Sending a job to a CUPS queue through libcups: the rendered PDF of the sheets (so that any
// printer CUPS drives prints it) or the raw printer stream (for a printer that takes the
// printer's own codes). The CUPS server is the one libcups finds (CUPS_SERVER, the client
// configuration, else the local scheduler).
#ifndef WORDVIEW_TOOLS_CUPS_SENDER_H_
#define WORDVIEW_TOOLS_CUPS_SENDER_H_

#include <memory>
#include <string>
#include <string_view>

#include "tools/stop_request.h"

namespace wordview::tools {

// The end of sending a job, and wordview-print's exit code for it.
enum class CupsOutcome : int {
  kSent = 0,
  kRefused = 5,       // the queue, or the server, did not take the job
  kNoQueue = 6,       // no such queue (or no default one), or no server
  kNotAccepting = 7,  // the queue is stopped or does not accept jobs
  kCancelled = 8,     // stopped by a request (SIGTERM): the job, if the queue had one, cancelled
  kNotCancelled = 9,  // stopped by a request, but the job the queue had could not be cancelled
};

struct CupsResult {
  CupsOutcome outcome = CupsOutcome::kSent;
  std::string job;    // "office-12" when sent, or when cancelled at the queue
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
  // Sends `document` under `title`, as a PDF or as raw printer data. A `stop` that comes
  // while the job is at the queue cancels it there; one that comes after the queue took the
  // whole job cancels it while the queue still holds it, else the job counts as sent.
  // REQUIRES: Open succeeded.
  CupsResult Send(std::string_view document, bool pdf, const std::string& title, StopRequest& stop);

 private:
  // The end of a job stopped by a request: `job` (0: none was created) cancelled on a
  // connection of its own, the one that sent it having been shut down.
  CupsResult CancelStopped(int job);

  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_CUPS_SENDER_H_
