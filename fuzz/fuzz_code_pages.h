// The code pages the fuzz entries read their inputs in: each supported one, built once, chosen
// by a number the entry takes from its input (its size, say), so that the seeds stay as they
// are and every code page's tables are driven.
#ifndef WORDVIEW_FUZZ_FUZZ_CODE_PAGES_H_
#define WORDVIEW_FUZZ_FUZZ_CODE_PAGES_H_

#include <cstddef>
#include <vector>

#include "fuzz/fuzz_rules.h"
#include "platform/code_page.h"

namespace wordview {

inline const CodePage& FuzzCodePage(std::size_t choice) {
  static const std::vector<CodePage> pages = [] {
    std::vector<CodePage> loaded;
    for (const SupportedCodePage& supported : SupportedCodePages()) {
      std::string error;
      std::optional<CodePage> page = CodePage::Load(supported.number, error);
      Require(page.has_value(), error);
      loaded.push_back(*page);
    }
    return loaded;
  }();  // immutable after construction
  return pages[choice % pages.size()];
}

}  // namespace wordview

#endif  // WORDVIEW_FUZZ_FUZZ_CODE_PAGES_H_
