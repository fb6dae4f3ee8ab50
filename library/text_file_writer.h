// The writer of a collection's text file (text_file.h reads it): lines wrapped to the
// collection's width, and three of them to a blank-padded 256-byte record. The program itself
// writes no text file; the tools and the tests do.
#ifndef WORDVIEW_LIBRARY_TEXT_FILE_WRITER_H_
#define WORDVIEW_LIBRARY_TEXT_FILE_WRITER_H_

#include <span>
#include <string>
#include <vector>

namespace wordview {

// Splits a text line into lines of at most `width` characters, breaking at blanks, trailing
// blanks removed. Returns false when a run of characters without a blank is longer than the
// width.
bool WrapLine(const std::string& line, int width, std::vector<std::string>& lines);

// One record holding up to three lines of at most `width` characters from its first byte,
// blank padded to the record's length.
std::string TextRecordBytes(std::span<const std::string> lines, int width);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_TEXT_FILE_WRITER_H_
