// The printer destinations of --printer: file:PATH, device:PATH, command:CMD and pdf:PATH.
#ifndef WORDVIEW_PLATFORM_PRINTER_PRINTER_DESTINATION_H_
#define WORDVIEW_PLATFORM_PRINTER_PRINTER_DESTINATION_H_

#include <memory>
#include <string>

#include "platform/platform.h"

namespace wordview {

// A printer port for the destination. Nothing is opened until the first byte of a job; a
// destination that cannot be used then reports its condition on that write. Returns null,
// with a one-line message in `error`, for a destination that is malformed.
std::unique_ptr<PrinterPort> OpenPrinterDestination(const std::string& destination,
                                                    std::string& error);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PRINTER_DESTINATION_H_
