// libFuzzer program: FuzzFieldReader on every input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_entries.h"

// Goes through RunFuzzEntry, so that an input refused with a program or field error counts as an
// ordinary run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wordview::RunFuzzEntry(wordview::FuzzFieldReader,
                         std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
