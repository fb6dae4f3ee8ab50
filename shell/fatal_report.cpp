#include "shell/fatal_report.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

void FatalReport(Program&, const ProgramError&) { throw std::logic_error("not built yet"); }
void ProgramEnd(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
