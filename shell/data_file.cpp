/*
 * Reads a file through the platform and turns both a missing file and a PlatformError into a
 * ProgramError that carries the caller's step and the file name.
 */
#include "shell/data_file.h"

#include <optional>
#include <utility>

#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

std::string ReadDataFile(Program& program, const std::string& name, Step step) {
  std::optional<std::string> bytes;
  try {
    bytes = program.platform.files.ReadWholeFile(name);
  } catch (const PlatformError& error) {
    throw ProgramError(error.code(), step, name, error.what());
  }
  if (!bytes) throw ProgramError(kErrorFileNotFound, step, name);
  return std::move(*bytes);
}

}  // namespace wordview
