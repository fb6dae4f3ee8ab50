// The paper wordview-print draws the sheets on: a size libpaper knows by name (a4, letter,
// legal, a5, ...), chosen by --paper, else WORDVIEW_PAPER, else the system's paper as
// libpaper finds it (PAPERSIZE, then /etc/papersize, which Debian sets from the locale).
#ifndef WORDVIEW_TOOLS_PAPER_SIZE_H_
#define WORDVIEW_TOOLS_PAPER_SIZE_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wordview::tools {

struct PaperSize {
  std::string name = "letter";  // as libpaper spells it: "a4", "letter"
  double width = 612;           // in points (1/72 inch)
  double height = 792;
};

// The paper libpaper knows by `name` (in any letter case), or nothing.
std::optional<PaperSize> FindPaper(std::string_view name);

// A few of the names libpaper knows, for a message: "a4, a5, letter, legal, ...".
std::string SomePaperNames();

// The paper to draw on: `chosen` when given, else the variable WORDVIEW_PAPER (read through
// `getenv`), else the system's. Nothing, with a sentence in `error` naming where the unknown
// name came from, when that name is not one libpaper knows.
std::optional<PaperSize> ChoosePaper(const std::optional<std::string>& chosen,
                                     const std::function<const char*(const char*)>& getenv,
                                     std::string& error);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_PAPER_SIZE_H_
