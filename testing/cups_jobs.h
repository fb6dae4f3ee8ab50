// The jobs a CUPS queue holds and has held, with their IPP states, asked of the scheduler at
// `server` ("127.0.0.1:631"): what the tests of a job stopped half sent check the queue with.
// Links libcups.
#ifndef WORDVIEW_TESTING_CUPS_JOBS_H_
#define WORDVIEW_TESTING_CUPS_JOBS_H_

#include <cups/cups.h>

#include <map>
#include <string>

namespace wordview {

// IPP's job-state names, for the messages of failed checks.
inline std::string JobStateName(int state) {
  switch (state) {
    case IPP_JSTATE_PENDING:
      return "pending";
    case IPP_JSTATE_HELD:
      return "held";
    case IPP_JSTATE_PROCESSING:
      return "processing";
    case IPP_JSTATE_STOPPED:
      return "stopped";
    case IPP_JSTATE_CANCELED:
      return "canceled";
    case IPP_JSTATE_ABORTED:
      return "aborted";
    case IPP_JSTATE_COMPLETED:
      return "completed";
    default:
      return "state " + std::to_string(state);
  }
}

// Every job of `queue`, finished or not, by id: its state's name.
inline std::map<int, std::string> QueueJobStates(const std::string& server,
                                                 const std::string& queue) {
  std::map<int, std::string> states;
  cupsSetServer(server.c_str());
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                              10000, nullptr);
  if (http == nullptr) return states;
  cups_job_t* jobs = nullptr;
  int count = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < count; ++i) states[jobs[i].id] = JobStateName(jobs[i].state);
  cupsFreeJobs(count, jobs);
  httpClose(http);
  cupsSetServer(nullptr);
  return states;
}

}  // namespace wordview

#endif  // WORDVIEW_TESTING_CUPS_JOBS_H_
