#include "shell/fatal_report.h"

#include <string>

#include "shell/program.h"

namespace wordview {
namespace {

// The fixed length of the report's pause, in clock counts; not scaled by delayFactor.
constexpr long kFatalPauseCounts = 10000;

// A number as the report writes it: a leading space where a minus sign would stand, and a
// trailing space.
std::string ReportNumber(int value) {
  std::string digits = std::to_string(value);
  return (value < 0 ? digits : " " + digits) + " ";
}

}  // namespace

void FatalReport(Program& program, const ProgramError& error) {
  program.fatal.reported = error;
  TextScreen& screen = program.platform.screen;
  if (program.shell.colourDefaultsSet) {
    screen.SetConsoleColours(program.colours.textColour, program.colours.backgroundColour);
  } else {
    // The colour record still holds zeros while the data files are being loaded.
    screen.SetConsoleColours(7, 0);
  }
  screen.ClearScreen();
  screen.ConsoleWrite(program.settings.fatalPrefix + ReportNumber(error.code()) + "LINE " +
                      ReportNumber(static_cast<int>(error.step())) + program.settings.fatalSuffix +
                      "\r\n");
  program.platform.clock.Wait(kFatalPauseCounts);
  ProgramEnd(program);
}

void ProgramEnd(Program& program) {
  // The sequential files are read whole at load time; the text file of the collection in
  // memory is the only file that stays open.
  program.words.textFile.reset();
}

}  // namespace wordview
