// The work of each fuzz target, shared by the libFuzzer programs and by the test that runs
// every kept seed and crash input under the normal build. Each entry takes one input as the
// bytes of a data file. It may end in a ProgramError or FieldError, as a malformed file does
// in the program; anything else that escapes is a fault, including std::logic_error, which
// the entries raise themselves when a rule of the reader or the loaders is broken.
#ifndef WORDVIEW_FUZZ_FUZZ_ENTRIES_H_
#define WORDVIEW_FUZZ_FUZZ_ENTRIES_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace wordview {

// The first byte chooses string or number reads (one bit per field, in turn); the rest is
// the data. Reads go on until the data is used up, and one further read must then fail
// with code 62.
void FuzzFieldReader(const std::uint8_t* data, std::size_t size);

// The input as RODARIZA.DAT, loaded on the memory machine.
void FuzzMessageTable(const std::uint8_t* data, std::size_t size);

// The input as INIT.DAT, loaded on the memory machine.
void FuzzSettings(const std::uint8_t* data, std::size_t size);

// Runs an entry as the fuzz programs do: a ProgramError or FieldError ends it quietly; any
// other exception is left to escape.
void RunFuzzEntry(void (*entry)(const std::uint8_t*, std::size_t), const std::string& input);

}  // namespace wordview

#endif  // WORDVIEW_FUZZ_FUZZ_ENTRIES_H_
