// A run of the program on the in-memory machine, driven by a script: the program runs until it
// waits for a key, and the script's lines act there, up to the next key; a `wait` line lets
// the machine's clock run on first, so that the lines after it act that much later, wherever
// the program is then (in a pause, or waiting for a key). The clock is simulated: a run of
// minutes of pauses takes milliseconds.
#ifndef WORDVIEW_TOOLS_SCRIPT_SCRIPT_RUN_H_
#define WORDVIEW_TOOLS_SCRIPT_SCRIPT_RUN_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/platform.h"
#include "platform/screen_model.h"
#include "tools/script/script_format.h"

namespace wordview::script {

// A line of the script that did not hold (an expectation), or could not be carried out (a
// shot that could not be written).
struct LineProblem {
  int line = 0;
  std::string message;
};

struct ScriptRunResult {
  RunEnd end = RunEnd::kWaiting;
  // The first expectation that was not met; the run stopped there.
  std::optional<LineProblem> failure;
  // A line that could not be carried out; the run stopped there.
  std::optional<LineProblem> error;
  std::string printed;  // every byte the printer took
  std::array<std::uint8_t, kHandOffBlockSize> handOff{};
};

// Writes one shot under its name; returns "" or why it could not be written.
using ShotWriter = std::function<std::string(const std::string& name, const ScreenSnapshot&)>;

// Runs the program on a machine of its own with the package's `files`, the hand-off block
// `block` (with the script's handoff lines put in), an empty printer and a sibling that is
// always there, following `script`.
ScriptRunResult RunScript(const Script& script, DataFiles& files,
                          std::array<std::uint8_t, kHandOffBlockSize> block,
                          const CodePage& codePage, const ShotWriter& writeShot);

}  // namespace wordview::script

#endif  // WORDVIEW_TOOLS_SCRIPT_SCRIPT_RUN_H_
