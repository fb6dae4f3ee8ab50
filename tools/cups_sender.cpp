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

CupsResult SendToCups(const std::string& queue, std::string_view document, bool pdf,
                      const std::string& title) {
  std::unique_ptr<http_t, HttpClose> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                       cupsEncryption(), 1, 30000, nullptr));
  if (!http) {
    return Failed(CupsOutcome::kNoQueue, std::string("cannot reach the CUPS server ") +
                                             cupsServer() + ": " + cupsLastErrorString());
  }
  std::unique_ptr<cups_dest_t, DestinationFree> destination(
      cupsGetNamedDest(http.get(), queue.empty() ? nullptr : queue.c_str(), nullptr));
  if (!destination) {
    return Failed(CupsOutcome::kNoQueue, queue.empty()
                                             ? std::string("there is no default CUPS queue")
                                             : "there is no CUPS queue " + queue);
  }
  std::string name = destination->name;
  auto option = [&](const char* key) {
    const char* value = cupsGetOption(key, destination->num_options, destination->options);
    return std::string(value != nullptr ? value : "");
  };
  if (option("printer-state") == std::to_string(kPrinterStopped)) {
    return Failed(CupsOutcome::kNotAccepting, Named(name) + " is stopped");
  }
  if (option("printer-is-accepting-jobs") == "false") {
    return Failed(CupsOutcome::kNotAccepting, Named(name) + " does not accept jobs");
  }
  std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http.get(), destination.get()));
  int job = 0;
  ipp_status_t created =
      cupsCreateDestJob(http.get(), destination.get(), info.get(), &job, title.c_str(), 0, nullptr);
  auto refusal = [&](ipp_status_t status) {
    CupsOutcome outcome = status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? CupsOutcome::kNotAccepting
                          : status == IPP_STATUS_ERROR_NOT_FOUND        ? CupsOutcome::kNoQueue
                                                                        : CupsOutcome::kRefused;
    return Failed(outcome, Named(name) + " refused the job: " + cupsLastErrorString());
  };
  if (created != IPP_STATUS_OK || job <= 0) return refusal(created);
  const char* format = pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  if (cupsStartDestDocument(http.get(), destination.get(), info.get(), job, title.c_str(), format,
                            0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
    ipp_status_t status = cupsLastError();
    cupsCancelDestJob(http.get(), destination.get(), job);
    return refusal(status);
  }
  if (cupsWriteRequestData(http.get(), document.data(), document.size()) != HTTP_STATUS_CONTINUE) {
    ipp_status_t status = cupsLastError();
    cupsFinishDestDocument(http.get(), destination.get(), info.get());
    cupsCancelDestJob(http.get(), destination.get(), job);
    return refusal(status);
  }
  ipp_status_t finished = cupsFinishDestDocument(http.get(), destination.get(), info.get());
  if (finished > IPP_STATUS_OK_CONFLICTING) return refusal(finished);
  return {.outcome = CupsOutcome::kSent, .job = name + "-" + std::to_string(job), .error = {}};
}

}  // namespace wordview::tools
