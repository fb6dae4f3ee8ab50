// The scripts of wordview-script: one action a line, read into the list of actions a run
// follows. Keys by name, text typed a key at a time, time passing on the machine's clock,
// screen shots, and expectations about the screen, the hand-off block, the printer stream and
// how the run ends. Every problem names the script's line.
#ifndef WORDVIEW_TOOLS_SCRIPT_SCRIPT_FORMAT_H_
#define WORDVIEW_TOOLS_SCRIPT_SCRIPT_FORMAT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/code_page.h"
#include "platform/handoff_block.h"

namespace wordview::script {

// How a run may end, as a script expects it.
enum class RunEnd {
  kQuit,     // main menu item 5
  kHandOff,  // left with a result code for the sibling
  kFatal,    // the fatal-error report
  kWaiting,  // still waiting for a key when the script ran out
};

// The word a script writes for an end ("quit", "handoff", "fatal", "waiting").
std::string_view RunEndName(RunEnd end);

enum class ActionKind {
  kKey,            // key: one key typed
  kWait,           // counts: time passing
  kShot,           // name: the screen written out
  kExpect,         // text, row (0: any row): the screen shows the text
  kExpectHandOff,  // offset, value: a byte of the hand-off block
  kExpectPrinted,  // text: the printer stream so far holds these bytes
  kExpectEnd,      // end: how the run ends
};

struct Action {
  int line = 0;
  ActionKind kind = ActionKind::kKey;
  std::string key;   // the key's bytes as the program reads them
  long counts = 0;   // clock counts of 100 microseconds
  std::string name;  // a shot's name
  std::string text;  // expected text: UTF-8 on the screen, code page bytes when printed
  int row = 0;
  int offset = 0;
  int value = 0;
  RunEnd end = RunEnd::kQuit;
};

struct Script {
  // The hand-off block's bytes set before the run starts (`handoff BYTE VALUE`).
  std::array<std::optional<std::uint8_t>, kHandOffBlockSize> startBlock{};
  std::vector<Action> actions;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// The most keys one script may type: far more than any road through a package takes, and
// little enough to keep a script with megabytes of keys from running for minutes.
inline constexpr std::size_t kMostKeys = 65536;
// The longest wait one line may ask for.
inline constexpr long kLongestWaitCounts = 3600L * 10000;

// Reads a script. Typed text and expected printed text become bytes of `codePage`.
std::variant<Script, ScriptError> ParseScript(std::string_view text, const CodePage& codePage);

}  // namespace wordview::script

#endif  // WORDVIEW_TOOLS_SCRIPT_SCRIPT_FORMAT_H_
