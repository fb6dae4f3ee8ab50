/*
 * Turns the text of a script into the actions to run and the hand-off block to start from, or into
 * the first problem with its line number. ParseScript cuts the text into lines and skips blank
 * ones and comments; ParseLine takes words or a quoted text off the front of a line and appends
 * actions to the script. The key count is carried from line to line, so its limit holds for the
 * script as a whole. Text to be typed or looked for in the printer stream is converted to the code
 * page here, while text expected on the screen stays as written.
 */
#include "tools/script/script_format.h"

#include <charconv>
#include <cmath>

#include "platform/key_names.h"
#include "tools/code_page_text.h"

namespace wordview::script {

namespace {

constexpr std::string_view kBlanks = " \t\r";

// The bytes a byte of the hand-off block is named by, besides its number.
struct NamedOffset {
  std::string_view name;
  int offset;
};
// ParseLine's message for a bad byte spells these names out, so a new name has to be added there
// too.
constexpr NamedOffset kNamedOffsets[] = {
    {"request", kHandOffRequestByte},
    {"display-kind", kHandOffDisplayKindByte},
    {"background", kHandOffBackgroundByte},
    {"delay-factor", kHandOffDelayFactorByte},
};

// The ends that expect-end accepts. The words come from RunEndName, but the message for a wrong
// word lists them by hand.
constexpr RunEnd kEnds[] = {RunEnd::kQuit, RunEnd::kHandOff, RunEnd::kFatal, RunEnd::kWaiting};

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  // A text of blanks only gives an empty view. The result points into the caller's text and lives
  // no longer than that does.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The first word of `text`, taken off it.
std::string_view TakeWord(std::string_view& text) {
  text = Trim(text);
  const auto end = text.find_first_of(kBlanks);
  std::string_view word = text.substr(0, end);
  // With "key  F5 " the word is "key" and "F5" is left. What is left is always trimmed, so callers
  // can test it with empty() to refuse extra words. The npos case is handled apart because substr
  // throws when it starts past the end.
  text = end == std::string_view::npos ? std::string_view{} : Trim(text.substr(end));
  return word;
}

// A quoted text ("..." with \" and \\ inside) at the start of `text`, taken off it.
std::optional<std::string> TakeQuoted(std::string_view& text) {
  // On failure, here or for want of a closing quote, `text` is left as it was, so the caller can
  // still read it another way.
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string quoted;
  for (std::size_t at = 1; at < text.size(); ++at) {
    char c = text[at];
    if (c == '"') {
      text = Trim(text.substr(at + 1));
      return quoted;
    }
    if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) {
      c = text[++at];
    }
    quoted += c;
  }
  return std::nullopt;
}

// A duration such as "2s", "1.5s" or "250ms", in clock counts.
std::optional<long> Duration(std::string_view text) {
  double scale = 0;
  // "ms" is tried first because it ends with "s" too. A clock count is a ten-thousandth of a
  // second: 250ms gives 250 * 10 = 2500 counts, and 1.5s gives 15000.
  if (text.ends_with("ms")) {
    scale = 10;
    text.remove_suffix(2);
  } else if (text.ends_with("s")) {
    scale = 10000;
    text.remove_suffix(1);
  } else {
    return std::nullopt;
  }
  double amount = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), amount);
  // from_chars stops at the first character it can't use, so `end` must be checked or "1x" would
  // count as 1. It also reads "inf" and "nan", which isfinite turns away before the rounding.
  if (text.empty() || problem != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(amount) || amount < 0 || amount * scale > kLongestWaitCounts) {
    return std::nullopt;
  }
  return std::lround(amount * scale);
}

std::optional<int> Offset(std::string_view text) {
  for (const NamedOffset& named : kNamedOffsets) {
    if (text == named.name) return named.offset;
  }
  if (std::optional<long> number = DecimalNumber(text, kHandOffBlockSize - 1)) {
    return static_cast<int>(*number);
  }
  return std::nullopt;
}

// The name becomes part of file names in the shots folder. Without '/' it can't lead into another
// folder, and the ban on a leading '.' rules out "..", and hidden files.
bool ValidShotName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// Reads one line into `script`; a problem is returned as its message.
std::string ParseLine(std::string_view line, int number, const CodePage& codePage,
                      std::size_t& keys, Script& script) {
  // An empty result means success. `line` comes trimmed and not empty, and each branch finishes
  // its checks before it changes `script`.
  std::string_view rest = line;
  const std::string_view command = TakeWord(rest);
  Action action;
  action.line = number;

  // Makes one key action of each byte, all with the same line number. The limit is checked for the
  // whole text first, so a text that is too long adds none of its keys.
  auto addKeys = [&](std::string_view bytes) -> std::string {
    if (keys + bytes.size() > kMostKeys) {
      return "more than " + std::to_string(kMostKeys) + " keys in one script";
    }
    keys += bytes.size();
    for (char byte : bytes) {
      action.kind = ActionKind::kKey;
      action.key = std::string(1, byte);
      script.actions.push_back(action);
    }
    return {};
  };
  // Reads the two words after the command into `action` but doesn't add it: expect-handoff appends
  // it as an action, while handoff only uses the two numbers.
  auto byteAndValue = [&](std::string_view what) -> std::string {
    std::optional<int> offset = Offset(TakeWord(rest));
    if (!offset) {
      return std::string(what) +
             " needs a byte of the hand-off block (0 to 15, request, display-kind, background or "
             "delay-factor) and a value";
    }
    std::optional<long> value = DecimalNumber(TakeWord(rest), 255);
    if (!value || !rest.empty()) {
      return std::string(what) + " needs a value from 0 to 255 after the byte";
    }
    action.offset = *offset;
    action.value = static_cast<int>(*value);
    return {};
  };

  if (command == "key") {
    std::string_view name = TakeWord(rest);
    std::optional<std::string> key = KeyNamed(name);
    if (name.empty() || !rest.empty()) return "key needs one key name, such as Enter, F5 or Ctrl+E";
    if (!key) return "unknown key name '" + std::string(name) + "'";
    // A named key counts as one, however many bytes its string holds.
    if (keys + 1 > kMostKeys) {
      return "more than " + std::to_string(kMostKeys) + " keys in one script";
    }
    ++keys;
    action.kind = ActionKind::kKey;
    action.key = *key;
    script.actions.push_back(action);
    return {};
  }
  if (command == "type") {
    std::string_view text = rest;
    // Quotes are needed to type blanks at the start or end of a text. Unquoted, the rest of the
    // line is typed as it stands, already trimmed and with backslashes kept.
    if (std::optional<std::string> quoted = TakeQuoted(rest)) {
      if (!rest.empty()) return "type takes one quoted text";
      tools::CodePageConversion bytes = tools::Utf8ToCodePage(*quoted, codePage);
      if (!bytes.error.empty()) return "type: " + bytes.error;
      if (bytes.bytes.empty()) return "type needs a text";
      return addKeys(bytes.bytes);
    }
    if (text.empty()) return "type needs a text";
    // A UTF-8 character takes at most four bytes, so a longer text surely holds too many keys and
    // is refused before the conversion. addKeys makes the exact check afterwards.
    if (text.size() > kMostKeys * 4) {
      return "more than " + std::to_string(kMostKeys) + " keys in one script";
    }
    tools::CodePageConversion bytes = tools::Utf8ToCodePage(text, codePage);
    if (!bytes.error.empty()) return "type: " + bytes.error;
    return addKeys(bytes.bytes);
  }
  if (command == "wait") {
    std::string_view amount = TakeWord(rest);
    std::optional<long> counts = Duration(amount);
    if (!counts || !rest.empty()) {
      return "bad wait '" + std::string(amount) +
             "': give a time such as 2s, 1.5s or 250ms, of at most an hour";
    }
    action.kind = ActionKind::kWait;
    action.counts = *counts;
    script.actions.push_back(action);
    return {};
  }
  if (command == "shot") {
    std::string_view name = TakeWord(rest);
    if (!ValidShotName(name) || !rest.empty()) {
      return "shot needs one name of letters, digits, '-', '_' and '.' (the files NAME.txt, "
             "NAME.ans and NAME.json)";
    }
    action.kind = ActionKind::kShot;
    action.name = std::string(name);
    script.actions.push_back(action);
    return {};
  }
  if (command == "expect" || command == "expect-printed") {
    std::optional<std::string> text = TakeQuoted(rest);
    if (!text || text->empty()) return std::string(command) + " needs a quoted text";
    if (command == "expect-printed") {
      if (!rest.empty()) return "expect-printed takes one quoted text";
      tools::CodePageConversion bytes = tools::Utf8ToCodePage(*text, codePage);
      if (!bytes.error.empty()) return "expect-printed: " + bytes.error;
      action.kind = ActionKind::kExpectPrinted;
      action.text = bytes.bytes;
    } else {
      if (!rest.empty()) {
        std::optional<long> row = DecimalNumber(TakeWord(rest), 25);
        // DecimalNumber is given only the upper bound, so row 0 is refused here. Without a row,
        // action.row keeps its initial value.
        if (!row || *row == 0 || !rest.empty()) return "expect's row is a number from 1 to 25";
        action.row = static_cast<int>(*row);
      }
      action.kind = ActionKind::kExpect;
      action.text = *text;
    }
    script.actions.push_back(action);
    return {};
  }
  if (command == "expect-handoff") {
    if (std::string problem = byteAndValue("expect-handoff"); !problem.empty()) return problem;
    action.kind = ActionKind::kExpectHandOff;
    script.actions.push_back(action);
    return {};
  }
  if (command == "expect-end") {
    std::string_view word = TakeWord(rest);
    for (RunEnd end : kEnds) {
      if (word == RunEndName(end) && rest.empty()) {
        action.kind = ActionKind::kExpectEnd;
        action.end = end;
        script.actions.push_back(action);
        return {};
      }
    }
    return "expect-end needs one of quit, handoff, fatal or waiting";
  }
  if (command == "handoff") {
    // These lines describe the block the run starts with, so they make no action and can't come
    // after one. If two of them name the same byte, the later one holds.
    if (!script.actions.empty()) return "handoff lines come before the first action";
    if (std::string problem = byteAndValue("handoff"); !problem.empty()) return problem;
    script.startBlock[static_cast<std::size_t>(action.offset)] =
        static_cast<std::uint8_t>(action.value);
    return {};
  }
  return "unknown action '" + std::string(command) +
         "' (key, type, wait, shot, expect, expect-handoff, expect-printed, expect-end, handoff)";
}

}  // namespace

// Used for reading expect-end as well as for naming an end, so changing a word here changes what
// scripts have to say.
std::string_view RunEndName(RunEnd end) {
  switch (end) {
    case RunEnd::kQuit:
      return "quit";
    case RunEnd::kHandOff:
      return "handoff";
    case RunEnd::kFatal:
      return "fatal";
    case RunEnd::kWaiting:
      return "waiting";
  }
  return "?";
}

std::variant<Script, ScriptError> ParseScript(std::string_view text, const CodePage& codePage) {
  Script script;
  std::size_t keys = 0;
  int number = 0;
  while (!text.empty()) {
    // Blank lines and comments are counted too, so the numbers match those an editor shows.
    ++number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') continue;
    // The first problem ends the reading, and the actions gathered so far are dropped with
    // `script`.
    if (std::string problem = ParseLine(content, number, codePage, keys, script);
        !problem.empty()) {
      return ScriptError{number, problem};
    }
  }
  return script;
}

}  // namespace wordview::script
