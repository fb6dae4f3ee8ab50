// The printer destinations of --printer: file:PATH, text:PATH, device:PATH, command:CMD,
// pdf:PATH, cups:QUEUE and cups-raw:QUEUE.
#ifndef WORDVIEW_PLATFORM_PRINTER_PRINTER_DESTINATION_H_
#define WORDVIEW_PLATFORM_PRINTER_PRINTER_DESTINATION_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/platform.h"
#include "platform/printer/printer_hooks.h"
#include "platform/printer/printer_time_out.h"

namespace wordview {

// A printer port that also keeps an account of where the run's jobs went.
class PrinterDestination : public PrinterPort {
 public:
  // What main writes on standard error after the program has ended and the terminal is
  // restored: one line saying where the jobs went (and, for a command, what it said on its
  // standard error). Empty when the run printed nothing.
  virtual std::string Report() const = 0;
};

// What is wrong with the form of a destination, as the end of the sentence "wordview: printer
// destination 'DEST' ..." ("names no path", ...); empty when the form is right. The terminal
// wordview runs in is no destination (its screen would show the raw stream); a serial printer
// on another terminal line is, with device:. The command
// line refuses a value with it at once, and OpenPrinterDestination refuses the same values.
std::string PrinterDestinationFault(std::string_view destination);

// A printer port for the destination. Nothing is opened until the first byte of a job; a
// destination that cannot be used then reports its condition on that write. Returns null,
// with a one-line message in `error`, for a destination that is malformed. `timeOutMs` is
// how long a file reader or a command may take no byte (tests shorten it). `codePage` is the
// package's, in which a PDF draws the printed codes; the raw stream of the other
// destinations is the same bytes in every code page.
std::unique_ptr<PrinterDestination> OpenPrinterDestination(
    const std::string& destination, std::string& error, PrinterHooks hooks = {},
    long long timeOutMs = kPrinterNoProgressMs, int codePage = kDefaultCodePage);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PRINTER_DESTINATION_H_
