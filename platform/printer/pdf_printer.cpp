#include "platform/printer/pdf_printer.h"

#include <unistd.h>

#include <climits>

#include "platform/printer/command_printer.h"

namespace wordview {

namespace {

constexpr char kToolName[] = "wordview-print";

// wordview-print's exit codes for a full disk and for a file it cannot create.
constexpr int kToolDiskFull = 3;
constexpr int kToolCannotCreate = 4;
// Its exit codes for no such queue, and for a queue stopped or not accepting jobs.
constexpr int kToolNoQueue = 6;
constexpr int kToolQueueNotAccepting = 7;
// Its exit code for a job it was asked to stop (SIGTERM) and cancelled at the queue, and how
// long it is given for that: a request to the CUPS server, well within it on any network
// that prints.
constexpr int kToolCancelled = 8;
constexpr long long kCupsCancelGraceMs = 2000;
// The tool draws each sheet as soon as its bytes are in, so it takes the job as it draws, and
// the time-out of a destination that takes no input counts from the last byte it took; after
// the job's last byte it has only the last sheet to draw and the file to finish and sync.
constexpr long long kDrawingTimeOutMs = 120000;

}  // namespace

std::string FindPrintTool() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string path(self, static_cast<std::size_t>(length));
    std::string beside = path.substr(0, path.rfind('/') + 1) + kToolName;
    if (access(beside.c_str(), X_OK) == 0) return beside;
  }
  return kToolName;
}

std::unique_ptr<PrinterDestination> MakePdfPrinter(const std::string& path, const std::string& tool,
                                                   PrinterHooks hooks, long long timeOutMs,
                                                   int codePage) {
  CommandSettings settings;
  settings.timeOutMs = timeOutMs;
  settings.endTimeOutMs = kDrawingTimeOutMs;
  settings.exitConditions = {{kToolDiskFull, PrinterCondition::kOutOfPaper},
                             {kToolCannotCreate, PrinterCondition::kUnavailable}};
  settings.place = "written as a PDF to " + AbsolutePath(path);
  settings.hooks = std::move(hooks);
  return std::make_unique<CommandPrinter>(
      std::vector<std::string>{tool, "--pdf", path, "--code-page", std::to_string(codePage)},
      std::move(settings));
}

std::unique_ptr<PrinterDestination> MakeCupsPrinter(const std::string& queue, bool raw,
                                                    const std::string& tool, PrinterHooks hooks,
                                                    long long timeOutMs, int codePage) {
  CommandSettings settings;
  settings.timeOutMs = timeOutMs;
  settings.endTimeOutMs = kDrawingTimeOutMs;
  settings.exitConditions = {{kToolDiskFull, PrinterCondition::kOutOfPaper},
                             {kToolCannotCreate, PrinterCondition::kUnavailable},
                             {kToolNoQueue, PrinterCondition::kUnavailable},
                             {kToolQueueNotAccepting, PrinterCondition::kTimeOut}};
  settings.place = std::string(raw ? "sent raw to " : "sent to ") +
                   (queue.empty() ? "the default CUPS queue" : "CUPS queue " + queue);
  settings.keepOutput = true;  // the tool names the job it sent
  // The queue may hold a part of the job (while it is received): the tool cancels it there.
  settings.cancelGraceMs = kCupsCancelGraceMs;
  settings.cancelledExit = kToolCancelled;
  settings.hooks = std::move(hooks);
  std::vector<std::string> words{tool, "--cups", queue, "--code-page", std::to_string(codePage)};
  if (raw) words.push_back("--raw");
  return std::make_unique<CommandPrinter>(std::move(words), std::move(settings));
}

}  // namespace wordview
