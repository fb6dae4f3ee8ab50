/*
 * Plays a script against the program on an in-memory machine and gathers what came of it. One
 * object is both keyboard and clock: during the run, script lines are carried out inside the
 * program's own calls to WaitForKey and Wait, on a simulated time that only those calls move. A
 * line that does not hold stores its problem in the result and throws ScriptStopped out of the
 * run. RunScript catches that and still collects the printed bytes and the hand-off block.
 */
#include "tools/script/script_run.h"

#include <deque>

#include "app/run.h"
#include "platform/memory/memory_machine.h"
#include "shell/program.h"
#include "tools/script/screen_shot.h"

namespace wordview::script {

namespace {

// Stops the run at a line of the script (an expectation not met, a shot not written).
struct ScriptStopped {};

// The keyboard and the clock of the machine, both following the script.
class ScriptedInput : public KeyboardInput, public Clock {
 public:
  ScriptedInput(const Script& script, MemoryMachine& machine, const CodePage& codePage,
                const ShotWriter& writeShot, ScriptRunResult& result)
      : script_(script),
        machine_(machine),
        codePage_(codePage),
        writeShot_(writeShot),
        result_(result) {}

  // Only looks: it takes a key already typed, or gives an empty string, and moves neither the
  // script nor the clock.
  std::string LookForKey() override { return Take(); }

  std::string WaitForKey() override {
    if (!typed_.empty()) return Take();
    // Time passes while the program waits: up to the moment the script is waiting for.
    if (due_) {
      // The clock jumps forward to the due moment and never back. Clearing due_ before Act
      // matters, since a moment left behind would make a later Wait carry out lines too early.
      now_ = std::max(now_, *due_);
      due_.reset();
    }
    Act();
    if (typed_.empty()) throw ScriptExhausted();
    return Take();
  }

  void Wait(long counts) override {
    now_ += counts;
    // A program's pause can pass the due moment, so lines may act in the middle of it. A key typed
    // then is there for the next LookForKey.
    if (due_ && now_ >= *due_) {
      due_.reset();
      Act();
    }
  }

  // The lines left once the run has ended.
  void Finish(RunEnd end) {
    result_.end = end;
    // These lines are judged against the machine as the run left it. A wait has nothing left to
    // wait for and is skipped, but a key that nobody will read is a failure.
    for (; next_ < script_.actions.size(); ++next_) {
      const Action& action = script_.actions[next_];
      if (action.kind == ActionKind::kKey) {
        Fail(action, "the run ended (" + std::string(RunEndName(end)) + ") before this key");
      }
      if (action.kind != ActionKind::kWait) Do(action);
    }
    // Checked after the loop, because the expect-end line may be among the lines just carried out.
    // Without such a line, any end is accepted.
    if (expectedEnd_ && expectedEnd_->end != end) {
      Fail(*expectedEnd_, "expected the run to end as " +
                              std::string(RunEndName(expectedEnd_->end)) + ", it ended as " +
                              std::string(RunEndName(end)));
    }
  }

 private:
  std::string Take() {
    if (typed_.empty()) return {};
    std::string key = typed_.front();
    typed_.pop_front();
    return key;
  }

  // Carries out the script's lines from the next one: up to a key (typed now), or to a wait
  // whose moment has not come yet.
  void Act() {
    while (next_ < script_.actions.size()) {
      const Action& action = script_.actions[next_++];
      if (action.kind == ActionKind::kWait) {
        due_ = (due_ ? *due_ : now_) + action.counts;
        // Returning with due_ set leaves the following lines to a later call. A wait of zero
        // counts is already due, so the loop goes straight on.
        if (now_ < *due_) return;
        due_.reset();
        continue;
      }
      if (action.kind == ActionKind::kKey) {
        typed_.push_back(action.key);
        // Waits right after the key count from the moment it was typed.
        while (next_ < script_.actions.size() && script_.actions[next_].kind == ActionKind::kWait) {
          due_ = (due_ ? *due_ : now_) + script_.actions[next_++].counts;
        }
        return;
      }
      Do(action);
    }
  }

  void Do(const Action& action) {
    const ScreenSnapshot& screen = machine_.screen.state();
    switch (action.kind) {
      case ActionKind::kShot:
        if (std::string problem = writeShot_(action.name, screen); !problem.empty()) {
          // A shot that cannot be written goes into error, not failure, so a caller can tell it
          // from an expectation that was not met.
          result_.error = LineProblem{action.line, problem};
          throw ScriptStopped{};
        }
        break;
      case ActionKind::kExpect:
        ExpectOnScreen(action, screen);
        break;
      case ActionKind::kExpectHandOff: {
        const int value = machine_.handOff.block[static_cast<std::size_t>(action.offset)];
        if (value != action.value) {
          Fail(action, "expected hand-off byte " + std::to_string(action.offset) + " to be " +
                           std::to_string(action.value) + ", it is " + std::to_string(value));
        }
        break;
      }
      case ActionKind::kExpectPrinted:
        if (machine_.printer.bytes().find(action.text) == std::string::npos) {
          Fail(action, "expected the printer stream to hold the text; it holds " +
                           std::to_string(machine_.printer.bytes().size()) + " bytes");
        }
        break;
      case ActionKind::kExpectEnd:
        expectedEnd_ = action;
        break;
      // Act and Finish deal with keys and waits before calling Do.
      case ActionKind::kKey:
      case ActionKind::kWait:
        break;
    }
  }

  void ExpectOnScreen(const Action& action, const ScreenSnapshot& screen) {
    // Row 0 means every row from 1 to kScreenRows. The text has to lie within a single row, since
    // each row is searched by itself.
    const int first = action.row == 0 ? 1 : action.row;
    const int last = action.row == 0 ? kScreenRows : action.row;
    for (int row = first; row <= last; ++row) {
      if (RowGlyphs(screen, codePage_, row).find(action.text) != std::string::npos) return;
    }
    std::string where = action.row == 0 ? "on the screen" : "on row " + std::to_string(action.row);
    std::string shown;
    // The whole screen is shown even when one row was asked for; one-digit row numbers get a blank
    // so that the columns line up.
    for (int row = 1; row <= kScreenRows; ++row) {
      shown += (row < 10 ? " " : "") + std::to_string(row) + " |" +
               RowGlyphs(screen, codePage_, row) + "|\n";
    }
    Fail(action, "expected \"" + action.text + "\" " + where + "; the screen shows:\n" + shown);
  }

  [[noreturn]] void Fail(const Action& action, const std::string& message) {
    result_.failure = LineProblem{action.line, message};
    throw ScriptStopped{};
  }

  const Script& script_;
  MemoryMachine& machine_;
  const CodePage& codePage_;
  const ShotWriter& writeShot_;
  ScriptRunResult& result_;
  // Index of the first line not yet taken; Act and Finish both go on from it, so no line is
  // carried out twice.
  std::size_t next_ = 0;
  std::deque<std::string> typed_;
  // Simulated time since the start of the run, in counts of 100 microseconds.
  long now_ = 0;
  // The moment the next lines act at, when a wait asked for one.
  std::optional<long> due_;
  // A copy of the latest expect-end line, held until Finish knows the end.
  std::optional<Action> expectedEnd_;
};

RunEnd EndOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kQuit:
      return RunEnd::kQuit;
    case RunOutcome::kHandOff:
      return RunEnd::kHandOff;
    case RunOutcome::kFatal:
    // An interrupted run counts as fatal, as a script has no word of its own for it.
    case RunOutcome::kInterrupted:
      return RunEnd::kFatal;
  }
  return RunEnd::kFatal;
}

}  // namespace

ScriptRunResult RunScript(const Script& script, DataFiles& files,
                          std::array<std::uint8_t, kHandOffBlockSize> block,
                          const CodePage& codePage, const ShotWriter& writeShot) {
  ScriptRunResult result;
  MemoryMachine machine;
  // The script's handoff lines win over the caller's bytes. `block` is a copy, so the caller's
  // array stays as it was.
  for (std::size_t offset = 0; offset < block.size(); ++offset) {
    if (script.startBlock[offset]) block[offset] = *script.startBlock[offset];
  }
  machine.handOff.block = block;
  ScriptedInput input(script, machine, codePage, writeShot, result);
  // `input` is given twice, once as the keyboard and once as the clock, so that both share one
  // time and one place in the script.
  Platform platform{machine.screen, input, machine.printer, machine.handOff, machine.launcher,
                    input,          files};
  Program program(platform);
  try {
    // Stays kWaiting when ScriptExhausted ends the run, since EndOf is then never reached.
    RunEnd end = RunEnd::kWaiting;
    try {
      end = EndOf(Run(program));
    } catch (const ScriptExhausted&) {
    }
    // Inside the outer try because the remaining lines can fail as well and throw ScriptStopped.
    input.Finish(end);
  } catch (const ScriptStopped&) {
  }
  result.printed = machine.printer.bytes();
  result.handOff = machine.handOff.block;
  return result;
}

}  // namespace wordview::script
