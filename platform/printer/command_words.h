// The splitting of a printer command into the words of its argument vector. The command is
// never given to a shell: blanks separate words, and single quotes, double quotes and a
// backslash keep blanks inside a word; nothing is expanded.
#ifndef WORDVIEW_PLATFORM_PRINTER_COMMAND_WORDS_H_
#define WORDVIEW_PLATFORM_PRINTER_COMMAND_WORDS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordview {

// The words of `command`, or nothing when a quote is left open or a backslash ends it.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_COMMAND_WORDS_H_
