// The code page check: a text that uses a code its code page leaves undefined shows that
// code as a replacement mark, which most often means the package was written in another
// code page than the one chosen.
#include <cstdio>

#include "tools/check_parts.h"

namespace wordview::tools {

namespace {

// The first code of `bytes` that `page` leaves undefined, or -1.
int FirstUndefinedCode(const std::string& bytes, const CodePage& page) {
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    if (page.Character(code) == U'\uFFFD') return code;
  }
  return -1;
}

}  // namespace

void CheckCodePage(const std::string& file, const DataSource& source, const CodePage& page,
                   std::vector<Finding>& findings) {
  auto check = [&](const std::string& where, const std::string& text) {
    int code = FirstUndefinedCode(text, page);
    if (code < 0) return;
    char hex[16];  // room for any int, so that the debug build sees no truncation
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    findings.push_back({file, where,
                        std::string("code ") + hex + " has no character in code page " +
                            std::to_string(page.number()) +
                            ": wordview shows it as a replacement mark (is the package written "
                            "in another code page?)"});
  };
  bool messages = source.kind == SourceKind::kMessages;
  for (std::size_t i = 0; i < source.fields.size(); ++i) {
    check((messages ? "message " : "setting ") + std::to_string(i + 1), source.fields[i]);
  }
  if (messages) {
    for (std::size_t i = 0; i < source.headings.size(); ++i) {
      check("heading " + std::to_string(i + 1), source.headings[i].text);
    }
  }
  for (std::size_t i = 0; i < source.entries.size(); ++i) {
    const SourceEntry& entry = source.entries[i];
    std::string where = "entry " + std::to_string(i + 1) + " (" + entry.word + ")";
    check(where, entry.word);
    for (const std::string& line : entry.lines) check(where, line);
  }
}

}  // namespace wordview::tools
