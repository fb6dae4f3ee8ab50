// libFuzzer program of one fuzz target: the build names it in WORDVIEW_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const wordview::FuzzEntry entry = wordview::FuzzEntryNamed(WORDVIEW_FUZZ_TARGET);
  if (entry == nullptr) std::abort();
  wordview::RunFuzzEntry(entry, std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
