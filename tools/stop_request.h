// A request to stop the job wordview-print is sending to CUPS: SIGTERM, which wordview sends
// when the user leaves the job with a special key. A thread of its own waits for the signal,
// so that it is answered at any point of the job. Before the job exists at the queue the tool
// simply ends (nothing is there to cancel); once it does, the connection sending it is shut
// down, so that the sender sees the stop at once and cancels the job instead of leaving it
// half received at the queue.
#ifndef WORDVIEW_TOOLS_STOP_REQUEST_H_
#define WORDVIEW_TOOLS_STOP_REQUEST_H_

#include <signal.h>

#include <mutex>
#include <string>
#include <thread>

namespace wordview::tools {

class StopRequest {
 public:
  // Blocks SIGTERM in the calling thread (the tool has no other) and watches for it; a stop
  // while the job is prepared ends the tool with `stoppedExit`.
  explicit StopRequest(int stoppedExit);
  // Stops watching, and lets SIGTERM through again.
  ~StopRequest();
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  // A directory of the tool's own, removed should it end while preparing the job; empty for
  // none.
  void SetScratch(const std::string& directory);
  // The job is being created at the queue: a stop from here on is only noted, so that the
  // job it creates is known and can be cancelled.
  void Creating();
  // The job is being sent on the connection `socket`: a stop from here on shuts it down.
  // False when a stop came while the job was created.
  bool Sending(int socket);
  // The sending has ended; a stop from here on is ignored. Whether a stop came first.
  bool Settle();

 private:
  enum class Phase { kPreparing, kCreating, kSending, kSettled };
  void Watch();

  int stoppedExit_;
  sigset_t saved_{};
  int signals_ = -1;  // a signalfd for SIGTERM
  int quit_ = -1;     // an eventfd that ends the watch
  std::mutex mutex_;
  Phase phase_ = Phase::kPreparing;
  bool stopped_ = false;
  int socket_ = -1;
  std::string scratch_;
  std::thread watcher_;
};

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_STOP_REQUEST_H_
