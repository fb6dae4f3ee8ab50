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
#include "platform/terminal/signal_restore.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal_safe_text.h"
#include "platform/unix/directory_files.h"
#include "platform/unix/handoff_file.h"
#include "platform/unix/sibling_launcher.h"
#include "platform/unix/sleeping_clock.h"
#include "shell/program.h"

namespace {

// The absolute path of the package's directory, for the words after a fatal report.
std::string CurrentDirectory() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string(".") : path.string();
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
  const CommandLine& line = std::get<CommandLine>(parsed);
  if (line.help) {
    std::cout << UsageText();
    return 0;
  }
  if (line.version) {
    std::cout << "wordview " << WORDVIEW_VERSION << '\n';
    return 0;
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

  std::string error;
  std::optional<CodePage> codePage = CodePage::Load(line.codePage, error);
  if (!codePage) {
    std::cerr << "wordview: " << error << '\n';
    return 2;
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
  terminal = Terminal::Open(line.colours, *codePage, error, TerminalModes{.reading = line.reader});
  if (!terminal) {
    std::cerr << error << '\n';
    return 2;
  }

  HandOffFile handOff(line.handOffPath);
  SiblingLauncher launcher(line.sibling);
  SleepingClock clock([&terminal] { terminal->Flush(); });
  DirectoryFiles files(".");
  Platform platform{*terminal, *terminal, *printer, handOff, launcher, clock, files};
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
  terminal->Restore();
  if (std::string note = terminal->AfterwardsNote(); !note.empty()) std::cerr << note << '\n';
  if (program.fatal.reported) {
    std::cerr << FatalExplanation(*program.fatal.reported, {CurrentDirectory(), line.sibling})
              << '\n';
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
    std::string why = launcher.RunSibling();
    std::cerr << "wordview: cannot run " << line.sibling << ": " << why << '\n';
    return 1;
  }
  if (outcome == RunOutcome::kInterrupted) return kInterruptedExitCode;
  return outcome == RunOutcome::kFatal ? 1 : 0;
}
