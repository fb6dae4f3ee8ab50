// Placeholder until the printer destinations are built.
#include "platform/printer/printer_destination.h"

namespace wordview {

std::unique_ptr<PrinterPort> OpenPrinterDestination(const std::string&, std::string& error) {
  error = "wordview: printer destinations are not built yet";
  return nullptr;
}

}  // namespace wordview
