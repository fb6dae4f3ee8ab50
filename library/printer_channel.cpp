#include "library/printer_channel.h"

#include <cstdint>
#include <string>
#include <utility>

#include "screen/keyboard_reader.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

// Above this many collected bytes the printer is written to at once.
constexpr std::size_t kMostPendingOutput = 64 * 1024;

// Collects `bytes` for the printer, which gets them at the next flush.
void Send(Program& program, const std::string& bytes, int columnAfter) {
  PrintJob& job = program.printJob;
  job.pendingOutput += bytes;
  job.printColumn = columnAfter;
  if (job.pendingOutput.size() >= kMostPendingOutput) FlushPrinterOutput(program);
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

void FlushPrinterOutput(Program& program) {
  PrintJob& job = program.printJob;
  if (job.pendingOutput.empty()) return;
  std::string bytes = std::move(job.pendingOutput);
  job.pendingOutput.clear();
  try {
    program.platform.printer.Write(bytes);
  } catch (const PrinterFailure& failure) {
    // The column counts only what the printer took.
    job.printColumn = job.takenColumn;
    throw ProgramError(failure.code(), Step::kPrinterWrite);
  }
  job.takenColumn = job.printColumn;
}

void AwaitPrinterTaken(Program& program) {
  FlushPrinterOutput(program);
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
  FlushPrinterOutput(program);
  try {
    program.platform.printer.EndJob();
  } catch (const PrinterFailure& failure) {
    throw ProgramError(failure.code(), Step::kPrinterEndJob);
  }
}

}  // namespace wordview
