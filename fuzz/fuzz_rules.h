// The check every fuzz entry makes of the reader it drives: a broken rule is a fault, raised
// as std::logic_error so that the fuzzer keeps the input.
#ifndef WORDVIEW_FUZZ_FUZZ_RULES_H_
#define WORDVIEW_FUZZ_FUZZ_RULES_H_

#include <stdexcept>
#include <string>

namespace wordview {

inline void Require(bool holds, const std::string& rule) {
  if (!holds) throw std::logic_error(rule);
}

}  // namespace wordview

#endif  // WORDVIEW_FUZZ_FUZZ_RULES_H_
