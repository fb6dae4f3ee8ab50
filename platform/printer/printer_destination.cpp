/*
 * Checks a destination of the form KIND:REST and builds the printer for its kind.
 * PrinterDestinationFault does the checking of the form; OpenPrinterDestination calls it first,
 * then splits the string again and relies on the result. A new kind therefore has to be added to
 * both: one known only to the check would fall through to the PDF printer at the end. The split is
 * at the first colon, so a path or a command may hold others.
 */
#include "platform/printer/printer_destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/printer/command_printer.h"
#include "platform/printer/command_words.h"
#include "platform/printer/device_io.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/file_printer.h"
#include "platform/printer/pdf_printer.h"

namespace wordview {

namespace {

// Whether `path` is the terminal wordview runs in: /dev/tty, or the device of its standard
// input, output or error. The printer stream sent there would land on its own screen.
bool IsOwnTerminal(const std::string& path) {
  struct stat target {};
  // A path that does not exist is no terminal, so a file still to be created passes. stat follows
  // links, so a link to the terminal is caught.
  if (::stat(path.c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) return false;
  struct stat own {};
  // Device numbers are compared, not names. /dev/tty has a number of its own, different from that
  // of the terminal line behind it, so the standard descriptors are looked at as well.
  if (::stat("/dev/tty", &own) == 0 && own.st_rdev == target.st_rdev) return true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // isatty leaves out other character devices: with output sent to /dev/null, device:/dev/null
    // is still accepted.
    if (::fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) && ::isatty(fd) &&
        own.st_rdev == target.st_rdev)
      return true;
  }
  return false;
}

}  // namespace

std::string PrinterDestinationFault(std::string_view destination) {
  auto colon = destination.find(':');
  std::string_view kind = destination.substr(0, colon);
  // A bare "file" is refused here too. Past this point the colon exists, so colon + 1 cannot wrap
  // round to 0.
  if (colon == std::string_view::npos ||
      (kind != "file" && kind != "device" && kind != "command" && kind != "pdf" && kind != "text" &&
       kind != "cups" && kind != "cups-raw")) {
    return "is not file:PATH, text:PATH, device:PATH, command:CMD, pdf:PATH, cups:QUEUE or "
           "cups-raw:QUEUE";
  }
  std::string_view rest = destination.substr(colon + 1);
  if (kind == "command") {
    auto words = SplitCommandWords(rest);
    if (!words) return "has an unclosed quote or a trailing backslash";
    if (words->empty()) return "names no command";
    return {};
  }
  if (kind == "cups" || kind == "cups-raw") {
    // Empty for the default queue; CUPS's names hold no blank, '/', '\\' or '#'.
    for (char c : rest) {
      // Without the cast, bytes above 127 would be negative where char is signed and count as
      // blanks; with it, a UTF-8 name passes.
      if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\' || c == '#' || c == 127) {
        return "is not a CUPS queue's name";
      }
    }
    return {};
  }
  if (rest.empty()) return "names no path";
  if (IsOwnTerminal(std::string(rest))) return "is the terminal wordview runs in";
  return {};
}

std::unique_ptr<PrinterDestination> OpenPrinterDestination(const std::string& destination,
                                                           std::string& error, PrinterHooks hooks,
                                                           long long timeOutMs, int codePage) {
  if (std::string fault = PrinterDestinationFault(destination); !fault.empty()) {
    error = "wordview: printer destination '" + destination + "' " + fault;
    return nullptr;
  }
  auto colon = destination.find(':');
  std::string_view kind = std::string_view(destination).substr(0, colon);
  std::string rest = destination.substr(colon + 1);
  if (kind == "command") {
    CommandSettings settings;
    settings.timeOutMs = timeOutMs;
    settings.place = "piped to " + rest;
    settings.hooks = std::move(hooks);
    // The words are used without a test because the fault check has already split the same text
    // with success.
    return std::make_unique<CommandPrinter>(*SplitCommandWords(rest), std::move(settings));
  }
  if (kind == "cups" || kind == "cups-raw") {
    return MakeCupsPrinter(rest, kind == "cups-raw", FindPrintTool(), std::move(hooks), timeOutMs,
                           codePage);
  }
  if (kind == "file") return std::make_unique<FilePrinter>(rest, std::move(hooks), timeOutMs);
  if (kind == "text") {
    // The page is loaded before the printer is made, so a bad code page gives null here and not a
    // failure during a job.
    std::optional<CodePage> page = CodePage::Load(codePage, error);
    if (!page) return nullptr;
    return std::make_unique<FilePrinter>(rest, std::move(hooks), timeOutMs, std::move(page));
  }
  if (kind == "device") {
    // The time-out is not handed on, so shortening it has no effect on device:.
    return std::make_unique<DevicePrinter>(rest, MakePosixDeviceIo(), std::move(hooks));
  }
  return MakePdfPrinter(rest, FindPrintTool(), std::move(hooks), timeOutMs, codePage);
}

}  // namespace wordview
