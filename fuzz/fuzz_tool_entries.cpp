// The fuzz entry of the tools' reader of outside bytes: the source of a data file.
#include <string>
#include <string_view>

#include "fuzz/fuzz_code_pages.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_rules.h"
#include "tools/data_source.h"

namespace wordview {
namespace {

bool SameSource(const tools::DataSource& a, const tools::DataSource& b) {
  if (a.kind != b.kind || a.fields != b.fields || a.entries.size() != b.entries.size()) {
    return false;
  }
  // The collection field counts for collections only; in other kinds of source a difference there
  // is ignored.
  if (a.kind == tools::SourceKind::kCollection && a.collection != b.collection) return false;
  for (std::size_t i = 0; i < a.headings.size(); ++i) {
    if (a.headings[i].indent != b.headings[i].indent || a.headings[i].text != b.headings[i].text) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    if (a.entries[i].word != b.entries[i].word || a.entries[i].lines != b.entries[i].lines) {
      return false;
    }
  }
  return true;
}

}  // namespace

void FuzzDataSource(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CodePage& page = FuzzCodePage(size);
  const tools::ParsedSource parsed = tools::ParseSource(text, page);
  for (const std::string& error : parsed.errors) {
    // Searching from position 0 tests the prefix alone, so "line " further on in the message does
    // not pass.
    Require(error.rfind("line ", 0) == 0, "a source fault that names no line: " + error);
  }
  // Input with faults is done here: the round trip below is asked only of a source that parsed in
  // full.
  if (!parsed.errors.empty()) return;
  // A source without faults reads back the same from its canonical form.
  const std::string canonical = tools::FormatSource(parsed.source, page);
  const tools::ParsedSource again = tools::ParseSource(canonical, page);
  // The message is built before Require looks at its condition, so errors[0] may be read only when
  // there is one.
  Require(again.errors.empty(), "the canonical form of a source has faults: " +
                                    (again.errors.empty() ? std::string() : again.errors[0]));
  // The parsed contents are compared, not the text, so the input itself may differ from its
  // canonical form.
  Require(SameSource(parsed.source, again.source), "a source that does not read back as itself");
}

}  // namespace wordview
