#include "app/run.h"

#include <new>

#include "menus/collection_menus.h"
#include "menus/main_menu.h"
#include "shell/fatal_report.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "shell/start_up.h"

namespace wordview {

RunOutcome Run(Program& program) {
  try {
    NavigationState state = StartUp(program);
    for (;;) {
      switch (state) {
        case NavigationState::kCollectionDMenu:
          state = CollectionDMenu(program);
          break;
        case NavigationState::kCollectionRMenu:
          state = CollectionRMenu(program);
          break;
        case NavigationState::kMainMenu:
          state = MainMenu(program);
          break;
        case NavigationState::kSpecialKeyExit:
          state = SpecialKeyExit(program);
          break;
        case NavigationState::kHandOff:
          HandOffAndRun(program);
          // The sibling takes this program's place once every file is closed.
          ProgramEnd(program);
          return RunOutcome::kHandOff;
        case NavigationState::kQuit:
          Quit(program);
          ProgramEnd(program);
          return RunOutcome::kQuit;
      }
    }
  } catch (const Interrupted&) {
    return RunOutcome::kInterrupted;
  } catch (const ProgramError& error) {
    FatalReport(program, error);
    return RunOutcome::kFatal;
  } catch (const PlatformError& error) {
    // A failure the machine reported where the program foresaw none (the terminal gone while
    // waiting for a key): still the one report, with the machine's code.
    FatalReport(program, ProgramError(error.code(), Step::kMachineFailure, {}, error.what()));
    return RunOutcome::kFatal;
  } catch (const std::bad_alloc&) {
    FatalReport(program, ProgramError(kErrorOutOfMemory, Step::kMachineFailure));
    return RunOutcome::kFatal;
  }
}

}  // namespace wordview
