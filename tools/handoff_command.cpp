/*
 * Works in two stages: the whole argument list is read into a table of wanted bytes, then the file
 * is written, read back and printed. Because the file is not touched before the arguments have
 * passed, a usage error changes nothing on disk. The block is read after the writes, so what is
 * shown is what the file then holds.
 */
#include "tools/handoff_command.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/unix/handoff_file.h"

namespace wordview::tools {

namespace {

constexpr const char* kProgram = "wordview-handoff";

// A byte the command can set, by its option.
struct NamedByte {
  const char* option;
  std::size_t offset;
  const char* meaning;
};

// Parsing goes by this table, while the usage text and Show name the bytes on their own and have
// to be kept in step. Each offset must be below kHandOffSize, as it indexes the table of wanted
// bytes.
constexpr std::array<NamedByte, 3> kSettable = {{
    {"--request", kHandOffRequestByte, "request or result code"},
    {"--display-kind", kHandOffDisplayKindByte, "display kind"},
    {"--delay-factor", kHandOffDelayFactorByte, "delay factor"},
}};

int Usage(std::ostream& err, const std::string& problem) {
  err << kProgram << ": " << problem << " (try '" << kProgram << " --help')\n";
  return 2;
}

// Takes decimal digits up to 255 and nothing around them: 7x leaves a rest, -1 has a sign that
// from_chars refuses for an unsigned value, 256 is too large, and 99999999999 overflows and comes
// back as an error.
std::optional<unsigned char> ParseByte(const std::string& text) {
  unsigned value = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || problem != std::errc() || end != text.data() + text.size() || value > 255) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(value);
}

void Show(const std::string& path, const std::string& block, std::size_t stored,
          std::ostream& out) {
  out << path << ":";
  for (std::size_t i = 0; i < kHandOffSize; ++i) {
    char hex[4];
    // Without the cast a byte such as A0 could be negative and print as FFFFFFA0.
    std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(block[i]));
    out << hex;
  }
  out << "\n";
  if (stored < kHandOffSize) {
    out << "(the file holds " << stored << " bytes; the others read as 0)\n";
  }
  auto line = [&](std::size_t offset, const char* meaning) {
    out << "byte " << offset << " (" << meaning
        << "): " << static_cast<unsigned>(static_cast<unsigned char>(block[offset])) << "\n";
  };
  line(kHandOffRequestByte, "request or result code");
  line(kHandOffDisplayKindByte, "display kind");
  line(kHandOffBackgroundByte, "background colour");
  line(kHandOffDelayFactorByte, "delay factor");
}

}  // namespace

std::string HandOffUsageText() {
  return "Usage: wordview-handoff FILE [--request N] [--display-kind N] [--delay-factor N]\n"
         "\n"
         "Shows the 16 bytes of the hand-off block in FILE, after setting the named bytes\n"
         "(each N from 0 to 255). Bytes not named keep their values; a missing file is\n"
         "created as 16 zero bytes when a byte is set.\n"
         "\n"
         "  --request N        byte 0: 3 opens the collection R menu, anything else the\n"
         "                     collection D menu\n"
         "  --display-kind N   byte 5: 0 colour schemes, 2 bright white, others no schemes\n"
         "  --delay-factor N   byte 13: how long wordview's pauses last (0: none)\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n";
}

int RunHandOffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> path;
  // Indexed by offset in the block. An empty element leaves its byte alone, which keeps an unnamed
  // byte apart from one set to 0.
  std::array<std::optional<unsigned char>, kHandOffSize> wanted{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << HandOffUsageText();
      return 0;
    }
    if (arg == "--version") {
      out << kProgram << " " << WORDVIEW_VERSION << "\n";
      return 0;
    }
    if (arg.rfind("--", 0) != 0) {
      if (path) return Usage(err, "more than one FILE given");
      path = arg;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Splits at the first =, so --delay-factor=5 gives the name and 5, and --request= gives an
    // empty value that ParseByte refuses.
    if (std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const NamedByte* target = nullptr;
    for (const NamedByte& byte : kSettable) {
      if (name == byte.option) target = &byte;
    }
    if (target == nullptr) return Usage(err, "unknown option '" + arg + "'");
    if (!value) {
      if (i + 1 >= args.size()) return Usage(err, name + " needs a value");
      // Steps past the value, or the next turn of the loop would take it for FILE.
      value = args[++i];
    }
    std::optional<unsigned char> parsed = ParseByte(*value);
    if (!parsed) return Usage(err, name + " takes a number from 0 to 255, not '" + *value + "'");
    wanted[target->offset] = parsed;
  }
  if (!path) return Usage(err, "no FILE given");

  // Read and written as wordview reads and writes the block: never waited on, each named
  // byte written in place, the others left exactly as they are.
  HandOffFile file(*path);
  std::string bytes;
  try {
    // With nothing named no write happens, so showing a missing file does not create it. If a
    // write fails, the bytes written before it stay changed.
    for (std::size_t offset = 0; offset < kHandOffSize; ++offset) {
      if (wanted[offset]) file.WriteByte(static_cast<int>(offset), *wanted[offset]);
    }
    bytes = file.ReadStored();
  } catch (const PlatformError& error) {
    err << kProgram << ": " << error.what() << "\n";
    return 1;
  }
  // Taken before the resize, which pads a 7-byte file with nine zeros and cuts a longer one to 16
  // bytes for display.
  const std::size_t stored = bytes.size();
  bytes.resize(kHandOffSize, '\0');
  Show(*path, bytes, stored, out);
  return 0;
}

}  // namespace wordview::tools
