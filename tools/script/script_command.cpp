/*
 * Runs scripts against a package and turns their outcomes into messages and one exit status.
 * RunScriptCommandWith settles the options, the package folder and the code page before a script
 * starts, then calls RunOne for each script in the order given. RunOne reads and parses the text,
 * checks that shots can be written, runs the script, and only then writes the printer stream and
 * the hand-off block. The options and the code page are shared by the scripts and stay unchanged
 * between them, while the status codes of RunOne are merged into the result.
 */
#include "tools/script/script_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "platform/code_page.h"
#include "platform/unix/handoff_file.h"
#include "tools/package_files.h"
#include "tools/script/package_folder.h"
#include "tools/script/screen_shot.h"
#include "tools/script/script_format.h"
#include "tools/script/script_run.h"
#include "tools/stream_input.h"

namespace wordview::script {

namespace {

constexpr const char* kProgram = "wordview-script";
// A script file larger than this is refused unread: the key limit stops far smaller ones.
constexpr std::uintmax_t kLargestScriptBytes = std::uintmax_t{16} << 20;

struct Options {
  std::string directory = ".";
  std::string package;  // --package NAME, found as wordview finds it
  int codePage = kDefaultCodePage;
  std::string shots = ".";
  std::string handOff;  // empty: a block of zeros, not written back
  std::string printer;  // empty: the printer stream is not kept
  std::vector<std::string> scripts;
};

// Returns the bad-input status so that a caller can report a problem and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
  err << kProgram << ": " << problem << " (try '" << kProgram << " --help')\n";
  return kExitBadInput;
}

// The script's text, or nothing with the message written.
std::optional<std::string> ReadScript(const std::string& path, std::ostream& err) {
  std::error_code error;
  // A failed size query returns a huge number, so the error is tested too: a missing file then
  // goes on to the read below, which reports the real reason instead of a size.
  if (path != "-" && std::filesystem::file_size(path, error) > kLargestScriptBytes && !error) {
    err << kProgram << ": " << path << " is larger than 16 MiB, far more than a script holds\n";
    return std::nullopt;
  }
  if (path == "-") {
    // Standard input has no size to ask for beforehand, so the limit is handed to the reader
    // instead.
    tools::StreamInput input(std::cin, "standard input", kLargestScriptBytes,
                             "far more than a script holds");
    std::optional<std::string> text = input.ReadAll();
    if (!text) err << kProgram << ": " << input.failure() << '\n';
    return text;
  }
  tools::ToolRead read = tools::ReadToolInput(path, kLargestScriptBytes);
  if (!read.bytes) err << tools::ReadFailure(kProgram, path, read) << '\n';
  return read.bytes;
}

std::array<std::uint8_t, kHandOffBlockSize> StartBlock(const std::string& path) {
  std::array<std::uint8_t, kHandOffBlockSize> block{};
  if (path.empty()) return block;
  // Read as wordview reads the block; one it cannot read starts as zeros, and writing it
  // back at the end reports why.
  std::string stored;
  try {
    stored = HandOffFile(path).ReadStored();
  } catch (const PlatformError&) {
  }
  // A stored block shorter than 16 bytes leaves the rest at zero.
  for (std::size_t i = 0; i < stored.size(); ++i) block[i] = static_cast<std::uint8_t>(stored[i]);
  return block;
}

// The first shot of a script, for the check of the shots' folder before the run.
const Action* FirstShot(const Script& script) {
  for (const Action& action : script.actions) {
    if (action.kind == ActionKind::kShot) return &action;
  }
  return nullptr;
}

// Why shots cannot be written into `folder` (an errno), or 0: it must be a folder, and one
// this user may create files in.
int ShotsFolderProblem(const std::string& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    // A path that exists but is no folder gives false without an error, so ENOTDIR is supplied for
    // the message.
    return error ? error.value() : ENOTDIR;
  }
  // Creating a file in a folder takes both write and search permission.
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int RunOne(const Options& options, const std::string& path, const CodePage& page, std::ostream& out,
           std::ostream& err) {
  std::optional<std::string> text = ReadScript(path, err);
  if (!text) return kExitBadInput;
  auto parsed = ParseScript(*text, page);
  if (auto* problem = std::get_if<ScriptError>(&parsed)) {
    err << path << ":" << problem->line << ": " << problem->message << '\n';
    return kExitBadInput;
  }
  // This refers into `parsed`, and the shot found below points into it too, so `parsed` has to
  // outlive both.
  const Script& script = std::get<Script>(parsed);
  // A bad shots folder is reported at the line of the first shot, before the run spends any time.
  // A script without shots does not need the folder at all.
  if (const Action* shot = FirstShot(script); shot != nullptr) {
    if (int problem = ShotsFolderProblem(options.shots); problem != 0) {
      err << path << ":" << shot->line << ": cannot write shots into " << options.shots << ": "
          << std::strerror(problem) << '\n';
      return kExitBadInput;
    }
  }

  const std::filesystem::path shots = options.shots;
  // Returns an empty string for success and the message otherwise. It holds references to locals
  // of this function, so it must not be kept beyond this call.
  ShotWriter writeShot = [&](const std::string& name, const ScreenSnapshot& screen) {
    // The three files of a shot are replaced together, so that a full disk leaves an earlier
    // shot of the name whole.
    ReplaceFailure failure =
        ReplaceFiles(shots.string(), {{name + ".txt", ScreenText(screen, page)},
                                      {name + ".ans", ScreenAnsi(screen, page)},
                                      {name + ".json", ScreenJson(screen, page)}});
    if (failure.error == 0) return std::string();
    return "cannot write " + failure.path + ": " + std::strerror(failure.error);
  };

  PackageFolder files(options.directory);
  ScriptRunResult result = RunScript(script, files, StartBlock(options.handOff), page, writeShot);

  // The printer stream and the block are written before the outcome is looked at, so a script that
  // fails still leaves them for inspection. If the printer stream cannot be written, the block is
  // not written back.
  if (!options.printer.empty()) {
    if (ReplaceFailure failure = tools::ReplaceOutput(options.printer, result.printed);
        failure.error != 0) {
      err << tools::FileFailure(kProgram, "write", failure.path, failure.error) << '\n';
      return kExitBadInput;
    }
  }
  if (!options.handOff.empty()) {
    // Written as wordview writes the block: in place, byte by byte, never truncated.
    try {
      HandOffFile block(options.handOff);
      for (int offset = 0; offset < kHandOffBlockSize; ++offset) {
        block.WriteByte(offset, result.handOff[static_cast<std::size_t>(offset)]);
      }
    } catch (const PlatformError& error) {
      err << kProgram << ": " << error.what() << '\n';
      return kExitBadInput;
    }
  }
  // An error counts as bad input (status 2) and is looked at before a failed expectation (status
  // 1), so it wins if both are set.
  if (result.error) {
    err << path << ":" << result.error->line << ": " << result.error->message << '\n';
    return kExitBadInput;
  }
  if (result.failure) {
    err << path << ":" << result.failure->line << ": " << result.failure->message << '\n';
    out << path << ": failed\n";
    return kExitFailed;
  }
  out << path << ": passed, the run "
      << (result.end == RunEnd::kWaiting ? "waits for a key"
                                         : "ended as " + std::string(RunEndName(result.end)))
      << '\n';
  // A script that states how the run should end has had that checked by now, so even a fatal end
  // counts as passed. Without such a line, a fatal end gives 3 and a hand-off gives 4.
  const bool expected =
      std::any_of(script.actions.begin(), script.actions.end(),
                  [](const Action& a) { return a.kind == ActionKind::kExpectEnd; });
  if (expected) return 0;
  if (result.end == RunEnd::kFatal) return kExitFatal;
  if (result.end == RunEnd::kHandOff) return kExitHandOff;
  return 0;
}

}  // namespace

// The defaults named here are plain text; they have to be kept in step with those in Options.
std::string ScriptUsageText() {
  return "Usage: wordview-script [--dir DIR | --package NAME] [--code-page N]\n"
         "                       [--shots DIR] [--handoff FILE] [--printer FILE] SCRIPT...\n"
         "\n"
         "Runs the package in DIR on a machine in memory, once for each SCRIPT ('-' for\n"
         "standard input): keys, typed text, waits on the machine's own clock, screen\n"
         "shots and expectations, one a line (see wordview-script(1)).\n"
         "\n"
         "  --dir DIR        the package's folder (default: the current one)\n"
         "  --package NAME   the installed package NAME, found as wordview --package\n"
         "                   finds it\n"
         "  --code-page N    the code page the package is written in (default 437)\n"
         "  --shots DIR      where `shot NAME` writes NAME.txt, NAME.ans and NAME.json\n"
         "                   (default: the current folder)\n"
         "  --handoff FILE   the hand-off block to start from (missing: 16 zero bytes),\n"
         "                   written back at the end (one SCRIPT only)\n"
         "  --printer FILE   the printer stream, written at the end (one SCRIPT only)\n"
         "  -h, --help       show this text\n"
         "  --version        show the version\n"
         "\n"
         "Exit status: 0 passed, 1 an expectation not met, 2 bad input, 3 the run ended\n"
         "with the fatal-error report, 4 with a result code (3 and 4 without expect-end).\n";
}

// Supplies the process's own environment; the form below takes any lookup, so that the package
// search can run with other variables.
int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunScriptCommandWith(args, out, err, [](const char* name) { return std::getenv(name); });
}

int RunScriptCommandWith(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const VariableLookup& environment) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Arguments are taken from left to right, so help after an unknown option is not reached: the
    // option is reported first.
    if (arg == "--help" || arg == "-h") {
      out << ScriptUsageText();
      return 0;
    }
    if (arg == "--version") {
      out << kProgram << " " << WORDVIEW_VERSION << '\n';
      return 0;
    }
    // Points at the option's destination, or stays null for anything that takes no value. The code
    // page goes through a local string because it has to be parsed into a number. When an option
    // is repeated, the last value stands.
    std::string* value = nullptr;
    std::string codePage;
    if (arg == "--dir") value = &options.directory;
    if (arg == "--package") value = &options.package;
    if (arg == "--shots") value = &options.shots;
    if (arg == "--handoff") value = &options.handOff;
    if (arg == "--printer") value = &options.printer;
    if (arg == "--code-page") value = &codePage;
    if (value != nullptr) {
      // An empty value is refused because an empty package, hand-off or printer option means it
      // was not given. The next argument is taken whatever it looks like, so `--dir --help` names
      // a folder called --help.
      if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(err, arg + " needs a value");
      *value = args[++i];
      // `arg` is still the option's name here: it was bound before `i` moved on to the value.
      if (arg == "--code-page") {
        std::optional<int> number = ParseCodePageNumber(codePage);
        if (!number) {
          return Usage(err,
                       "code page '" + codePage + "' is not one of " + SupportedCodePageList());
        }
        options.codePage = *number;
      }
      continue;
    }
    // A lone '-' passes as a script name, which ReadScript takes as standard input.
    if (arg.size() > 1 && arg[0] == '-') return Usage(err, "unknown option '" + arg + "'");
    options.scripts.push_back(arg);
  }
  if (options.scripts.empty()) return Usage(err, "no script given");
  if (!options.package.empty()) {
    // The arguments are searched because the folder has a default, so its value cannot tell
    // whether --dir was given.
    if (std::find(args.begin(), args.end(), "--dir") != args.end()) {
      return Usage(err, "--dir and --package name two packages; give one");
    }
    if (std::string fault = PackageNameFault(options.package); !fault.empty()) {
      return Usage(err, "package name '" + options.package + "' " + fault);
    }
    std::optional<std::filesystem::path> found = FindPackage(options.package, environment);
    if (!found) {
      std::string folders;
      for (const std::filesystem::path& folder : PackageFolders(environment)) {
        folders += (folders.empty() ? "" : ", ") + folder.string();
      }
      err << kProgram << ": no package " << options.package << " in " << folders << '\n';
      return kExitBadInput;
    }
    options.directory = found->string();
  }
  // Each script starts its own run, and a second one would start from the first one's block and
  // replace its printer stream.
  if (options.scripts.size() > 1 && (!options.handOff.empty() || !options.printer.empty())) {
    return Usage(err, "--handoff and --printer take one script only");
  }
  std::error_code error;
  if (!std::filesystem::is_directory(options.directory, error)) {
    return Usage(err, "no package folder " + options.directory);
  }
  std::string problem;
  std::optional<CodePage> page = CodePage::Load(options.codePage, problem);
  if (!page) {
    err << kProgram << ": " << problem << '\n';
    return kExitBadInput;
  }

  // Later scripts run even after one has failed. Bad input outranks a failed expectation, which
  // outranks the end-of-run codes; among those the latest stands. So 3, 0, 4 gives 4, while 1
  // followed by 3 stays 1.
  int worst = 0;
  for (const std::string& script : options.scripts) {
    const int code = RunOne(options, script, *page, out, err);
    if (code == kExitBadInput || worst == kExitBadInput) {
      worst = kExitBadInput;
    } else if (code == kExitFailed || worst == kExitFailed) {
      worst = kExitFailed;
    } else if (code != 0) {
      worst = code;
    }
  }
  return worst;
}

}  // namespace wordview::script
