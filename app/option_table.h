// The options of wordview, one row each: the option as typed, the environment variable that
// gives its default, how its value is read into the command line, what the sibling is handed
// of it, and its words in --help. The parser, the usage text and the hand-off export all read
// this table, and a test holds it against the manual's OPTIONS and ENVIRONMENT, so that a new
// option is one more row.
#ifndef WORDVIEW_APP_OPTION_TABLE_H_
#define WORDVIEW_APP_OPTION_TABLE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/terminal/colours.h"

namespace wordview {

// What the command line and the environment say.
struct CommandLine {
  std::string handOffPath = "HANDOFF.BIN";
  std::string printer = "file:PRINTER.PRN";
  std::string sibling = "RORAZUZU";
  int codePage = 437;  // the code page the package's bytes are drawn in
  ColourChoice colours = ColourChoice::kAuto;
  // --demo DIR: copy the installed demo package into DIR (nothing there is replaced) and run
  // there; empty when not asked for.
  std::string demoDirectory;
  // --package NAME: run the package installed as wordview/packages/NAME in the user's or the
  // system's data folders; empty when not asked for.
  std::string package;
  bool listPackages = false;  // --list-packages: name the packages found and their folders
  // --keep-screen (or WORDVIEW_KEEP_SCREEN=1): the last screen stays in the terminal at the
  // end, instead of the shell's own screen given back with the last message below it.
  bool keepScreen = false;
  // --reader: the terminal's reading mode, for screen readers and braille displays.
  bool reader = false;
  // --cursor-shape (or WORDVIEW_CURSOR_SHAPE=1): the cursor's shape is set even where the
  // terminal's description does not say the terminal can set it.
  bool cursorShape = false;
  // --record FILE: the terminal session recorded as an asciicast v2 file; empty when not
  // asked for.
  std::string record;
  bool help = false;
  bool version = false;
};

struct OptionRow {
  std::string_view name = {};       // "--handoff"
  std::string_view shortName = {};  // "-h", or empty
  // The value's name in the usage text and the manual ("FILE"); empty for an option that
  // takes no value, which sets `flag`.
  std::string_view valueName = {};
  bool CommandLine::*flag = nullptr;
  // What a refused value is called in the message ("printer destination"); a value from the
  // environment is called by its variable.
  std::string_view valueWhat = {};
  // Reads a value that is not empty into the command line; on a refusal returns what is
  // wrong with it, said after the quoted value ("is not auto, truecolor, 256, 16 or 8").
  // Of an option that takes no value, it reads its variable.
  std::optional<std::string> (*parse)(CommandLine& line, const std::string& value) = nullptr;
  // The variable that gives the default when the option is not given, or empty; when set,
  // `exported` gives its value for the sibling, so that wordview started again from there
  // keeps the routing in force.
  std::string_view variable = {};
  std::string (*exported)(const CommandLine& line) = nullptr;
  // The words of --help after the option, a line each; continuation lines keep the
  // indentation they have here, after the column the first line starts in.
  std::string_view help = {};
  // A generated list that follows the help (the code pages), or null.
  std::string (*helpList)() = nullptr;
};

// Every option, in the order of the usage text and the manual.
std::span<const OptionRow> OptionTable();

}  // namespace wordview

#endif  // WORDVIEW_APP_OPTION_TABLE_H_
