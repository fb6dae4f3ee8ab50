#include "library/printer_channel.h"

#include <cstdint>
#include <string>

#include "screen/keyboard_reader.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

// The column counts only what the printer took, so a failed write leaves it as it was.
void Send(Program& program, const std::string& bytes, int columnAfter) {
  if (bytes.empty()) return;
  try {
    program.platform.printer.Write(bytes);
  } catch (const PrinterFailure& failure) {
    throw ProgramError(failure.code(), Step::kPrinterWrite);
  }
  program.printJob.printColumn = columnAfter;
}

}  // namespace

void PrintText(Program& program, std::string_view text) {
  int column = program.printJob.printColumn;
  std::string bytes;
  if (column > 0 && static_cast<int>(text.size()) > kPrinterLineWidth - column) {
    bytes += "\r\n";
    column = 0;
  }
  for (char c : text) {
    if (c == '\r') {
      bytes += "\r\n";
      column = 0;
      continue;
    }
    bytes += c;
    if (static_cast<std::uint8_t>(c) >= 32 && ++column == kPrinterLineWidth) {
      bytes += "\r\n";
      column = 0;
    }
  }
  Send(program, bytes, column);
}

void PrintLineEnd(Program& program) {
  Send(program, "\r\n", 0);
}

void AwaitPrinterTaken(Program& program) {
  for (;;) {
    try {
      if (program.platform.printer.AwaitTaken()) return;
    } catch (const PrinterFailure& failure) {
      throw ProgramError(failure.code(), Step::kPrinterAwait);
    }
    PollKey(program);
    if (program.keys.specialKey != kSpecialNone) return;
  }
}

void EndPrintedJob(Program& program) {
  try {
    program.platform.printer.EndJob();
  } catch (const PrinterFailure& failure) {
    throw ProgramError(failure.code(), Step::kPrinterEndJob);
  }
}

}  // namespace wordview
