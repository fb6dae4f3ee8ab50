/*
 * Settles which paper to draw on by taking a name from the first source that gives one and looking
 * it up in libpaper's list. ChoosePaper picks the name and FindPaper matches it without regard to
 * case. Each holds a PaperList while it calls libpaper.
 */
#include "tools/paper_size.h"

#include <paper.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace wordview::tools {

namespace {

// libpaper's list, read while it is initialised.
class PaperList {
 public:
  PaperList() { paperinit(); }
  ~PaperList() { paperdone(); }
  PaperList(const PaperList&) = delete;
  PaperList& operator=(const PaperList&) = delete;
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values, which a plain char above 127 may have.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<PaperSize> FindPaper(std::string_view name) {
  PaperList list;
  std::string wanted = Lower(name);
  for (const struct paper* p = paperfirst(); p != nullptr; p = papernext(p)) {
    // The result carries libpaper's own spelling, so "A4" comes back as "a4".
    if (Lower(papername(p)) == wanted)
      return PaperSize{papername(p), paperpswidth(p), paperpsheight(p)};
  }
  return std::nullopt;
}

std::string SomePaperNames() {
  return "a4, a5, a3, letter, legal, executive, b5, ...";
}

std::optional<PaperSize> ChoosePaper(const std::optional<std::string>& chosen,
                                     const std::function<const char*(const char*)>& getenv,
                                     std::string& error) {
  std::string name;
  std::string from;
  // A given `chosen` wins even when empty, whereas an empty WORDVIEW_PAPER counts as unset.
  if (chosen) {
    name = *chosen;
    from = "paper";
  } else if (const char* variable = getenv("WORDVIEW_PAPER"); variable && *variable) {
    name = variable;
    from = "WORDVIEW_PAPER";
  } else {
    // This list ends with the block, before FindPaper initialises libpaper again; `name` holds a
    // copy by then.
    PaperList list;
    // systempapername returns malloc'd memory that the caller must free, or null, in which case
    // the default name is used.
    std::unique_ptr<char, decltype(&std::free)> system(systempapername(), &std::free);
    name = system ? system.get() : defaultpapername();
    from = "the system's paper";
  }
  if (std::optional<PaperSize> paper = FindPaper(name)) return paper;
  error = from + " '" + name + "' is not a size libpaper knows (" + SomePaperNames() + ")";
  return std::nullopt;
}

}  // namespace wordview::tools
