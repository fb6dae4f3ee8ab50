#include "shell/message_table.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

const std::string& Message(const Program& program, int n) { return program.messages.messages.at(n); }
void MessageTableLoader(Program&) { throw std::logic_error("not built yet"); }

}  // namespace wordview
