// The PDF and CUPS destinations: each job piped to the wordview-print tool, which draws the
// printed sheets as a PDF and puts it in place of the file at the job's end, or sends the
// job to a CUPS queue. The drawing and the CUPS client live in the tool so that wordview
// itself never loads a graphics library or libcups.
#ifndef WORDVIEW_PLATFORM_PRINTER_PDF_PRINTER_H_
#define WORDVIEW_PLATFORM_PRINTER_PDF_PRINTER_H_

#include <memory>
#include <string>

#include "platform/code_page.h"
#include "platform/printer/printer_destination.h"
#include "platform/printer/printer_time_out.h"

namespace wordview {

// wordview-print beside the running program (as installed, and in the build tree), else the
// bare name for a search of PATH.
std::string FindPrintTool();

// Runs `tool` --pdf `path` --code-page `codePage` for every job, so that the sheets show the
// package's code page. A tool that cannot be started, or that cannot create the file, makes
// the printer unavailable; a full disk is out of paper; any other failure of the tool is a
// device fault.
std::unique_ptr<PrinterDestination> MakePdfPrinter(const std::string& path, const std::string& tool,
                                                   PrinterHooks hooks,
                                                   long long timeOutMs = kPrinterNoProgressMs,
                                                   int codePage = kDefaultCodePage);

// Runs `tool` --cups `queue` for every job (the default destination when `queue` is empty):
// the job's PDF, drawn in `codePage`, or with `raw` the stream itself, sent to the CUPS queue,
// and the job's name at CUPS kept for the report. No such queue makes the printer
// unavailable, a stopped queue or one that does not accept jobs a time-out, a job the queue
// refuses a device fault. A job cancelled while the tool sends it is cancelled at the queue
// by the tool, which is asked to stop rather than killed.
std::unique_ptr<PrinterDestination> MakeCupsPrinter(const std::string& queue, bool raw,
                                                    const std::string& tool, PrinterHooks hooks,
                                                    long long timeOutMs = kPrinterNoProgressMs,
                                                    int codePage = kDefaultCodePage);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PDF_PRINTER_H_
