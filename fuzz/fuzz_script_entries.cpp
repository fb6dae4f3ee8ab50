// The fuzz entry of wordview-script's reader of outside bytes: a script.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz/fuzz_code_pages.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_rules.h"
#include "platform/memory/memory_machine.h"
#include "tools/script/script_format.h"
#include "tools/script/script_run.h"

namespace wordview {

void FuzzScript(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A last line without a line end counts too: "a\nb" has 2 lines and an empty script has 1, so
  // there is a line for a fault to name in any input.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  const CodePage& page = FuzzCodePage(size);
  auto parsed = script::ParseScript(text, page);
  // Lines are counted from 1. A script refused with a fault that passes both checks ends the entry
  // here, as there is no parsed script to run.
  if (const auto* error = std::get_if<script::ScriptError>(&parsed)) {
    Require(error->line >= 1 && error->line <= lines, "a script fault outside the script");
    Require(!error->message.empty(), "a script fault without words");
    return;
  }
  const script::Script& script = std::get<script::Script>(parsed);
  std::size_t keys = 0;
  int line = 0;
  for (const script::Action& action : script.actions) {
    // Equal line numbers pass, so one line may give several actions; only a step back fails.
    Require(action.line >= line && action.line <= lines, "an action out of its line's order");
    line = action.line;
    if (action.kind == script::ActionKind::kKey) {
      ++keys;
      Require(!action.key.empty() && action.key.size() <= 2, "a key that is no key");
    }
  }
  Require(keys <= script::kMostKeys, "more keys than a script may type");
  // A run on a machine without a package: the fatal report, then the script's lines on it.
  MemoryFiles files;
  const script::ScriptRunResult result =
      script::RunScript(script, files, {}, page,
                        [](const std::string&, const ScreenSnapshot&) { return std::string(); });
  // The fatal end is one of three accepted results: a run that carries a failure or an error
  // passes whatever its end is.
  Require(result.end == script::RunEnd::kFatal || result.failure || result.error,
          "a run without a package that did not end in the fatal report");
}

}  // namespace wordview
