// wordview: parses the command line, builds the Unix machine, runs the program, and acts on
// how the run ended (the hand-off runs the sibling in this process's place).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/fatal_explanation.h"
#include "app/installed_demo.h"
#include "app/run.h"
#include "platform/code_page.h"
#include "platform/printer/printer_destination.h"
#include "platform/terminal/session_recorder.h"
#include "platform/terminal/signal_restore.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal_safe_text.h"
#include "platform/unix/directory_files.h"
#include "platform/unix/handoff_file.h"
#include "platform/unix/package_search.h"
#include "platform/unix/sibling_launcher.h"
#include "platform/unix/sleeping_clock.h"
#include "platform/unix/user_state.h"
#include "shell/program.h"

namespace {

// The absolute path of the package's directory, for the words after a fatal report.
std::string CurrentDirectory() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string(".") : path.string();
}

const char* Variable(const char* name) {
  return std::getenv(name);
}

// The folders packages are looked for in, for a message: "A, B and C".
std::string PackageFolderList() {
  std::string list;
  std::vector<std::filesystem::path> folders = wordview::PackageFolders(Variable);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (i > 0) list += i + 1 == folders.size() ? " and " : ", ";
    list += folders[i].string();
  }
  return list;
}

// The line on standard error after the end of a run whose package's folder could not be
// written: where its block and its jobs went instead.
std::string StateLine(const std::string& package, const std::filesystem::path& state, bool handOff,
                      bool printer) {
  std::string line = "wordview: " + package + " cannot be written, so its ";
  if (handOff && printer)
    return line + "hand-off block and print jobs are kept in " + state.string();
  if (handOff) return line + "hand-off block is kept in " + (state / "HANDOFF.BIN").string();
  return line + "print jobs go to " + (state / "PRINTER.PRN").string();
}

}  // namespace

// The exit status of a program ended by Ctrl+C, as a shell reports it (128 + SIGINT).
constexpr int kInterruptedExitCode = 130;

int main(int argc, char** argv) {
  using namespace wordview;
  // Every word on standard error may quote a name or a value from outside.
  TerminalSafeStream safeErr(std::cerr);
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = ParseCommandLine(args, [](const char* name) { return std::getenv(name); });
  if (auto* error = std::get_if<CommandLineError>(&parsed)) {
    std::cerr << error->message << '\n';
    return 2;
  }
  CommandLine line = std::get<CommandLine>(parsed);
  if (line.help) {
    std::cout << UsageText();
    return 0;
  }
  if (line.version) {
    std::cout << "wordview " << WORDVIEW_VERSION << '\n';
    return 0;
  }

  if (line.listPackages) {
    std::vector<FoundPackage> packages = ListPackages(Variable);
    for (const FoundPackage& package : packages) {
      // A folder's name may hold anything: each field is quoted escaped, the tab between kept.
      std::cout << TerminalSafeText(package.name) << '\t'
                << TerminalSafeText(package.folder.string()) << '\n';
    }
    if (packages.empty()) std::cerr << "wordview: no packages in " << PackageFolderList() << '\n';
    return 0;
  }

  if (!line.package.empty()) {
    std::optional<std::filesystem::path> folder = FindPackage(line.package, Variable);
    if (!folder) {
      std::cerr << "wordview: no package '" << line.package << "' in " << PackageFolderList()
                << " (see wordview --list-packages)\n";
      return 1;
    }
    std::error_code changed;
    std::filesystem::current_path(*folder, changed);
    if (changed) {
      std::cerr << "wordview: cannot run in " << folder->string() << ": " << changed.message()
                << '\n';
      return 1;
    }
  }

  if (!line.demoDirectory.empty()) {
    std::optional<std::filesystem::path> demo =
        FindInstalledDemo("/proc/self/exe", WORDVIEW_DEMO_BESIDE_PROGRAM, WORDVIEW_DEMO_INSTALLED);
    if (!demo) {
      std::cerr << "wordview: the demo package is not installed (looked for "
                << WORDVIEW_DEMO_BESIDE_PROGRAM << " beside the program and for "
                << WORDVIEW_DEMO_INSTALLED << ")\n";
      return 1;
    }
    std::string problem = CopyDemo(*demo, line.demoDirectory);
    std::error_code changed;
    if (problem.empty()) std::filesystem::current_path(line.demoDirectory, changed);
    if (changed)
      problem = "wordview: cannot run in " + line.demoDirectory + ": " + changed.message();
    if (!problem.empty()) {
      std::cerr << problem << '\n';
      return 1;
    }
  }

  // A printer destination whose reader has gone is a printer fault, never the end of the
  // program: its write fails with EPIPE instead.
  void (*foundPipeAction)(int) = signal(SIGPIPE, SIG_IGN);

  // A package that is not the user's to write keeps the user's hand-off block and printer
  // file in the user's state folder instead; what is named on purpose stays where named.
  const std::string packageFolder = CurrentDirectory();
  const bool stateBlock = line.handOffPath == CommandLine{}.handOffPath;
  const bool statePrinter = line.printer == CommandLine{}.printer;
  std::optional<std::filesystem::path> state;
  if ((stateBlock || statePrinter) && !FolderIsWritable(".")) {
    state = StateFolderOf(packageFolder, Variable);
  }
  std::unique_ptr<HandOffStore> handOff;
  if (state && stateBlock) {
    auto block = std::make_unique<StateHandOffFile>(
        *state, std::filesystem::path(packageFolder) / CommandLine{}.handOffPath);
    line.handOffPath = block->BlockPath().string();
    handOff = std::move(block);
  } else {
    handOff = std::make_unique<HandOffFile>(line.handOffPath);
  }
  if (state && statePrinter) {
    line.printer = "file:" + (*state / "PRINTER.PRN").string();
    // The block makes the folder when it is there too; a folder that cannot be made then
    // is the printer's "unavailable" at the first job.
    if (!stateBlock) MakeFolders(*state);
  }

  std::string error;
  std::optional<CodePage> codePage = CodePage::Load(line.codePage, error);
  if (!codePage) {
    std::cerr << "wordview: " << error << '\n';
    return 2;
  }
  // A recording that cannot be written is refused before the screen is touched. It outlives
  // the terminal, which tells it of everything up to the terminal given back.
  std::unique_ptr<SessionRecorder> recorder;
  if (!line.record.empty()) {
    const char* term = std::getenv("TERM");
    recorder = SessionRecorder::Open(line.record, term != nullptr ? term : "", error);
    if (!recorder) {
      std::cerr << error << '\n';
      return 2;
    }
  }
  std::unique_ptr<Terminal> terminal;
  PrinterHooks hooks;
  hooks.beforeWaiting = [&terminal] {
    if (terminal) terminal->Flush();
  };
  hooks.commandGroup = [](pid_t group) { SetCommandGroupToEnd(group); };
  // A key typed while a destination waits for its printer ends the wait, so that a special
  // key stops a job on a slow spooler as soon as on a fast one.
  hooks.keyboard = STDIN_FILENO;
  hooks.keyWaiting = [&terminal] { return terminal && terminal->KeyWaiting(); };
  std::unique_ptr<PrinterDestination> printer = OpenPrinterDestination(
      line.printer, error, std::move(hooks), kPrinterNoProgressMs, line.codePage);
  if (!printer) {
    std::cerr << error << '\n';
    return 2;
  }
  terminal = Terminal::Open(
      line.colours, *codePage, !line.keepScreen, error,
      TerminalModes{
          .reading = line.reader, .cursorShape = line.cursorShape, .observer = recorder.get()});
  if (!terminal) {
    std::cerr << error << '\n';
    return 2;
  }

  SiblingLauncher launcher(line.sibling);
  SleepingClock clock([&terminal] { terminal->Flush(); });
  DirectoryFiles files(".");
  Platform platform{*terminal, *terminal, *printer, *handOff, launcher, clock, files};
  Program program(platform);

  // After the terminal is restored: where the run's print jobs went.
  auto reportPrinting = [&printer] {
    if (std::string report = printer->Report(); !report.empty()) std::cerr << report << '\n';
  };
  RunOutcome outcome = RunOutcome::kInterrupted;
  try {
    // A terminal too small at start: the run begins once it is large enough, or not at all,
    // so that Ctrl+C there leaves the hand-off block as it was.
    if (terminal->WaitUntilLargeEnough()) outcome = Run(program);
  } catch (const std::exception& failure) {
    // Only a failure while the fatal report itself was being shown gets here.
    terminal->Restore();
    std::cerr << "wordview: " << failure.what() << '\n';
    reportPrinting();
    return 1;
  }
  terminal->Flush();
  if (outcome == RunOutcome::kHandOff) {
    terminal->HandOver();
  } else {
    terminal->Restore();
  }
  if (std::string note = terminal->AfterwardsNote(); !note.empty()) std::cerr << note << '\n';
  if (recorder) {
    if (std::string note = recorder->AfterwardsNote(); !note.empty()) std::cerr << note << '\n';
  }
  if (program.fatal.reported) {
    std::cerr << FatalExplanation(*program.fatal.reported, {CurrentDirectory(), line.sibling})
              << '\n';
  } else if (state) {
    std::cerr << StateLine(packageFolder, *state, stateBlock, statePrinter) << '\n';
  }
  reportPrinting();
  if (outcome == RunOutcome::kHandOff) {
    // The sibling gets the signal dispositions this program found.
    signal(SIGPIPE, foundPipeAction);
    // The routing in force goes with the sibling, so that wordview started again from there
    // keeps it.
    for (const auto& [name, value] : HandOffEnvironment(line)) {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The line about the print jobs goes with it too, so that a sibling which clears the
    // screen can show where the listing went.
    if (std::string report = printer->Report(); !report.empty()) {
      ::setenv("WORDVIEW_PRINTED", report.substr(0, report.find('\n')).c_str(), 1);
    } else {
      ::unsetenv("WORDVIEW_PRINTED");
    }
    std::string why = launcher.RunSibling();
    std::cerr << "wordview: cannot run " << line.sibling << ": " << why << '\n';
    return 1;
  }
  if (outcome == RunOutcome::kInterrupted) return kInterruptedExitCode;
  return outcome == RunOutcome::kFatal ? 1 : 0;
}
