// The compiled terminal descriptions the terminfo library would load for a TERM, looked over
// before the library reads them. The library trusts the file's own counts and offsets: a
// damaged or hostile description (in TERMINFO, ~/.terminfo or TERMINFO_DIRS) could make it
// read past what it holds, and a FIFO in its place would block it. A description that is not
// whole is not given to the library at all: the terminal then counts as undescribed.
#ifndef WORDVIEW_PLATFORM_TERMINAL_TERMINFO_FILE_H_
#define WORDVIEW_PLATFORM_TERMINAL_TERMINFO_FILE_H_

#include <string>
#include <string_view>
#include <vector>

namespace wordview {

// Whether `bytes` is a whole compiled description in the legacy or the extended-number
// format, with the extended capabilities if any: every count fits the file, every string and
// name offset lands inside its table, and every string ends there.
bool CompiledDescriptionWhole(std::string_view bytes);

// The folders the library looks through for a description, in its order: TERMINFO,
// ~/.terminfo, each folder of TERMINFO_DIRS (an empty one standing for the system's), then
// the system's own.
std::vector<std::string> DescriptionFolders();

// Whether every description of `term` in those folders (under its first letter, or that
// letter's number in hexadecimal) is a plain file that is whole; true when there is none.
bool DescriptionsOfTermWhole(std::string_view term);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_TERMINAL_TERMINFO_FILE_H_
