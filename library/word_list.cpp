#include "library/word_list.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void LoadWordList(Program&) { throw std::logic_error("not built yet"); }
void FindEntry(Program&) { throw std::logic_error("not built yet"); }
void ShowEntryText(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
