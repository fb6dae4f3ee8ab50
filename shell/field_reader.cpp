#include "shell/field_reader.h"

#include <stdexcept>

#include "shell/program.h"

// Placeholder until this piece is built.
namespace wordview {

SequentialFieldReader::SequentialFieldReader(std::string bytes) : bytes_(std::move(bytes)) {
  end_ = bytes_.size();
}
bool SequentialFieldReader::AtEnd() const { throw std::logic_error("not built yet"); }
std::string SequentialFieldReader::ReadString() { throw std::logic_error("not built yet"); }
int16_t SequentialFieldReader::ReadNumber() { throw std::logic_error("not built yet"); }

}  // namespace wordview
