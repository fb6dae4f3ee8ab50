/*
 * Submits one document to a CUPS queue in two stages and turns the statuses of libcups into a
 * CupsResult. Open fills the shared Connection with an HTTP connection, the queue's destination
 * and its resolved name; Send reuses all three. Send creates a job, streams the document into it
 * and reports its progress to the StopRequest. When a stop has come, control passes to
 * CancelStopped, which cancels over a fresh connection.
 */
#include "tools/cups_sender.h"

#include <cups/cups.h>

#include <memory>

namespace wordview::tools {

namespace {

// IPP's printer-state value of a stopped queue.
constexpr int kPrinterStopped = 5;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
// cupsFreeDests takes an array of destinations, so the single one from cupsGetNamedDest is freed
// as an array of one.
struct DestinationFree {
  void operator()(cups_dest_t* destination) const { cupsFreeDests(1, destination); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

CupsResult Failed(CupsOutcome outcome, const std::string& why) {
  return {.outcome = outcome, .job = {}, .error = why};
}

std::string Named(const std::string& queue) {
  return queue.empty() ? std::string("the default CUPS queue") : "CUPS queue " + queue;
}

}  // namespace

struct CupsQueue::Connection {
  std::unique_ptr<http_t, HttpClose> http;
  std::unique_ptr<cups_dest_t, DestinationFree> destination;
  std::string name;
};

CupsQueue::CupsQueue() : connection_(std::make_unique<Connection>()) {}
// Defined here, where Connection is complete: unique_ptr cannot delete a type that the header has
// only declared.
CupsQueue::~CupsQueue() = default;

CupsResult CupsQueue::Open(const std::string& queue) {
  Connection& c = *connection_;
  // The 1 asks for a blocking connection, and 30000 is the connect timeout in milliseconds, half a
  // minute.
  c.http.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                            nullptr));
  if (!c.http) {
    return Failed(CupsOutcome::kNoQueue, std::string("cannot reach the CUPS server ") +
                                             cupsServer() + ": " + cupsLastErrorString());
  }
  c.destination.reset(
      cupsGetNamedDest(c.http.get(), queue.empty() ? nullptr : queue.c_str(), nullptr));
  if (!c.destination) {
    return Failed(CupsOutcome::kNoQueue, queue.empty()
                                             ? std::string("there is no default CUPS queue")
                                             : "there is no CUPS queue " + queue);
  }
  // An empty request becomes the real queue name here; job ids such as "office-12" and
  // CancelStopped need it.
  c.name = c.destination->name;
  // An option the destination does not carry reads as empty text, which matches neither test
  // below, so such a queue is let through.
  auto option = [&](const char* key) {
    const char* value = cupsGetOption(key, c.destination->num_options, c.destination->options);
    return std::string(value != nullptr ? value : "");
  };
  if (option("printer-state") == std::to_string(kPrinterStopped)) {
    return Failed(CupsOutcome::kNotAccepting, Named(c.name) + " is stopped");
  }
  if (option("printer-is-accepting-jobs") == "false") {
    return Failed(CupsOutcome::kNotAccepting, Named(c.name) + " does not accept jobs");
  }
  // A default result has outcome kSent and no job, which here means that the queue can be used.
  return {};
}

CupsResult CupsQueue::CancelStopped(int job) {
  const std::string& name = connection_->name;
  // Nothing was created, so no connection is opened and the result names no job.
  if (job <= 0) return {.outcome = CupsOutcome::kCancelled, .job = {}, .error = {}};
  std::string id = name + "-" + std::to_string(job);
  std::unique_ptr<http_t, HttpClose> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                       cupsEncryption(), 1, 30000, nullptr));
  // The last argument, 0, cancels the job without purging it. A failed connection gets an error
  // status of its own and ends as kNotCancelled.
  ipp_status_t status = http ? cupsCancelJob2(http.get(), name.c_str(), job, 0)
                             : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
  if (status == IPP_STATUS_OK) return {.outcome = CupsOutcome::kCancelled, .job = id, .error = {}};
  // The queue had the whole job and has finished with it: it went as any sent job does.
  if (status == IPP_STATUS_ERROR_NOT_POSSIBLE) {
    return {.outcome = CupsOutcome::kSent, .job = id, .error = {}};
  }
  return {.outcome = CupsOutcome::kNotCancelled,
          .job = id,
          .error = "cannot cancel job " + id + ": " + cupsLastErrorString()};
}

CupsResult CupsQueue::Send(std::string_view document, bool pdf, const std::string& title,
                           StopRequest& stop) {
  http_t* http = connection_->http.get();
  cups_dest_t* destination = connection_->destination.get();
  const std::string& name = connection_->name;
  std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http, destination));
  int job = 0;
  stop.Creating();
  ipp_status_t created =
      cupsCreateDestJob(http, destination, info.get(), &job, title.c_str(), 0, nullptr);
  if (created != IPP_STATUS_OK) job = 0;
  // False ends the sending here even when creation failed and job is 0, so a stop wins over a
  // refusal.
  if (!stop.Sending(httpGetFd(http))) return CancelStopped(job);
  auto refusal = [&](ipp_status_t status) {
    CupsOutcome outcome = status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? CupsOutcome::kNotAccepting
                          : status == IPP_STATUS_ERROR_NOT_FOUND        ? CupsOutcome::kNoQueue
                                                                        : CupsOutcome::kRefused;
    return Failed(outcome, Named(name) + " refused the job: " + cupsLastErrorString());
  };
  if (job <= 0) {
    stop.Settle();
    return refusal(created);
  }
  // The document is started, written and finished, each after the step before it went
  // through (finished also after a failed write, as libcups asks); the first failure is kept.
  const char* format = pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  bool started = cupsStartDestDocument(http, destination, info.get(), job, title.c_str(), format, 0,
                                       nullptr, 1) == HTTP_STATUS_CONTINUE;
  ipp_status_t failure = started ? IPP_STATUS_OK : cupsLastError();
  bool written = started && cupsWriteRequestData(http, document.data(), document.size()) ==
                                HTTP_STATUS_CONTINUE;
  // Saved before the finish call, because cupsLastError holds just the latest status.
  if (started && !written) failure = cupsLastError();
  ipp_status_t finished = started ? cupsFinishDestDocument(http, destination, info.get()) : failure;
  // A stop that came while the job was sent shut its connection down: the job is cancelled
  // on another, whatever the steps on this one said.
  if (stop.Settle()) return CancelStopped(job);
  if (!written) {
    cupsCancelDestJob(http, destination, job);
    return refusal(failure);
  }
  // Statuses 0 to 2 are successes, 1 and 2 with ignored or conflicting attributes, and count as
  // sent; an error such as 0x0400 is a refusal.
  if (finished > IPP_STATUS_OK_CONFLICTING) return refusal(finished);
  return {.outcome = CupsOutcome::kSent, .job = name + "-" + std::to_string(job), .error = {}};
}

}  // namespace wordview::tools
