#include "platform/printer/printer_destination.h"

#include <string_view>

#include "platform/printer/command_printer.h"
#include "platform/printer/command_words.h"
#include "platform/printer/device_io.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/file_printer.h"
#include "platform/printer/pdf_printer.h"

namespace wordview {

std::unique_ptr<PrinterDestination> OpenPrinterDestination(const std::string& destination,
                                                           std::string& error, PrinterHooks hooks,
                                                           long long timeOutMs, int codePage) {
  auto refuse = [&](const std::string& why) -> std::unique_ptr<PrinterDestination> {
    error = "wordview: printer destination '" + destination + "' " + why;
    return nullptr;
  };
  auto colon = destination.find(':');
  if (colon == std::string::npos) {
    return refuse("is not file:PATH, device:PATH, command:CMD or pdf:PATH");
  }
  std::string_view kind = std::string_view(destination).substr(0, colon);
  std::string rest = destination.substr(colon + 1);
  if (kind == "command") {
    auto words = SplitCommandWords(rest);
    if (!words) return refuse("has an unclosed quote or a trailing backslash");
    if (words->empty()) return refuse("names no command");
    CommandSettings settings;
    settings.timeOutMs = timeOutMs;
    settings.place = "piped to " + rest;
    settings.hooks = std::move(hooks);
    return std::make_unique<CommandPrinter>(std::move(*words), std::move(settings));
  }
  if (kind != "file" && kind != "device" && kind != "pdf") {
    return refuse("is not file:PATH, device:PATH, command:CMD or pdf:PATH");
  }
  if (rest.empty()) return refuse("names no path");
  if (kind == "file") return std::make_unique<FilePrinter>(rest, std::move(hooks), timeOutMs);
  if (kind == "device") {
    return std::make_unique<DevicePrinter>(rest, MakePosixDeviceIo(), std::move(hooks));
  }
  return MakePdfPrinter(rest, FindPrintTool(), std::move(hooks), timeOutMs, codePage);
}

}  // namespace wordview
