// The printed listing of collection D: the dialogue, the test line, the banner, 66-line pages
// with headers and page numbers, and the job's own recovery from printer errors.
#ifndef WORDVIEW_LIBRARY_PRINTING_H_
#define WORDVIEW_LIBRARY_PRINTING_H_

#include <cstdint>

namespace wordview {

struct Program;

struct PrintJob {
  int pageNumber = 0;
  int16_t printErrorCount = 0;
  int printColumn = 0;  // printable characters sent since the last carriage return
};

void PrintList(Program& program);
void PrintPageHeader(Program& program);
void PrintWordLine(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_PRINTING_H_
