#include "library/printer_channel.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "screen/keyboard_reader.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

// Above this many collected bytes the printer is written to at once.
constexpr std::size_t kMostPendingOutput = 64 * 1024;

// How many bytes of `text` are control codes (below 32), which take no room on the line.
// Eight bytes are looked at a time: a word without any byte below 32 has none.
std::size_t ControlCodes(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t controls = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    if (((word - kOnes * 32) & ~word & kHighBits) == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k) {
      controls += static_cast<std::uint8_t>(text[k]) < 32 ? 1 : 0;
    }
  }
  for (; i < text.size(); ++i) controls += static_cast<std::uint8_t>(text[i]) < 32 ? 1 : 0;
  return controls;
}

// Once enough has gathered, the printer gets it.
void FlushWhenFull(Program& program) {
  if (program.printJob.pendingOutput.size() >= kMostPendingOutput) FlushPrinterOutput(program);
}

}  // namespace

void PrintText(Program& program, std::string_view text) {
  PrintText(program, {}, text);
}

void PrintText(Program& program, std::string_view lead, std::string_view text) {
  PrintJob& job = program.printJob;
  std::string& out = job.pendingOutput;
  int column = job.printColumn;
  const std::size_t size = lead.size() + text.size();
  if (column > 0 && static_cast<int>(size) > kPrinterLineWidth - column) {
    out += "\r\n";
    column = 0;
  }
  // Most texts hold no carriage return and end before the line does: they go out whole. A
  // text without control codes holds no carriage return either.
  const std::size_t controls = ControlCodes(lead) + ControlCodes(text);
  const int printable = static_cast<int>(size - controls);
  const bool carriageReturn = controls > 0 && (lead.find('\r') != std::string_view::npos ||
                                               text.find('\r') != std::string_view::npos);
  if (column + printable < kPrinterLineWidth && !carriageReturn) {
    out.append(lead);
    out.append(text);
    job.printColumn = column + printable;
    FlushWhenFull(program);
    return;
  }
  // Otherwise in stretches between the line ends the channel makes.
  std::string joined;
  if (!lead.empty()) {
    joined.reserve(size);
    joined.append(lead);
    joined.append(text);
    text = joined;
  }
  std::size_t stretch = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out.append(text.substr(stretch, i - stretch));
      out += "\r\n";
      column = 0;
      stretch = i + 1;
    } else if (static_cast<std::uint8_t>(c) >= 32 && ++column == kPrinterLineWidth) {
      out.append(text.substr(stretch, i + 1 - stretch));
      out += "\r\n";
      column = 0;
      stretch = i + 1;
    }
  }
  out.append(text.substr(stretch));
  job.printColumn = column;
  FlushWhenFull(program);
}

void PrintLineEnd(Program& program) {
  program.printJob.pendingOutput += "\r\n";
  program.printJob.printColumn = 0;
  FlushWhenFull(program);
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

bool EndPrintedJob(Program& program) {
  FlushPrinterOutput(program);
  for (;;) {
    try {
      if (program.platform.printer.FinishJob()) return true;
    } catch (const PrinterFailure& failure) {
      throw ProgramError(failure.code(), Step::kPrinterEndJob);
    }
    PollKey(program);
    if (program.keys.specialKey != kSpecialNone) return false;
  }
}

}  // namespace wordview
