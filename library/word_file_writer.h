// The writer of a collection's word file (word_file.h reads it): one entry a line, its word as
// a field, its line count and its eight record numbers, separated by commas, ending CR LF.
// The program itself writes no word file; the tools and the tests do.
#ifndef WORDVIEW_LIBRARY_WORD_FILE_WRITER_H_
#define WORDVIEW_LIBRARY_WORD_FILE_WRITER_H_

#include <array>
#include <cstdint>
#include <string>

#include "library/collection_format.h"

namespace wordview {

// One entry of a word file. `encodedWord` is the word as EncodeStringField gives it.
std::string WordFileLine(const std::string& encodedWord, int lineCount,
                         const std::array<int16_t, kMaxTextRefs>& refs);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_WORD_FILE_WRITER_H_
