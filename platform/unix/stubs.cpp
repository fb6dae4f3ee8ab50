// Placeholder until the Unix machine is built.
#include <stdexcept>

#include "platform/unix/directory_files.h"
#include "platform/unix/handoff_file.h"
#include "platform/unix/sibling_launcher.h"
#include "platform/unix/sleeping_clock.h"

namespace wordview {

// The constructors here keep their argument and succeed, while the calls that do the work throw
// std::logic_error, so an object can be built and passed around and fails only at its first use.
HandOffFile::HandOffFile(std::string path) : path_(std::move(path)) {}
std::uint8_t HandOffFile::ReadByte(int) { throw std::logic_error("not built yet"); }
void HandOffFile::WriteByte(int, std::uint8_t) { throw std::logic_error("not built yet"); }
SiblingLauncher::SiblingLauncher(std::string program) : program_(std::move(program)) {}
// Throws instead of returning false, which would read as a sibling that cannot be started.
bool SiblingLauncher::LocateSibling() { throw std::logic_error("not built yet"); }
std::string SiblingLauncher::RunSibling() { throw std::logic_error("not built yet"); }
SleepingClock::SleepingClock(std::function<void()> beforeSleep)
    : beforeSleep_(std::move(beforeSleep)) {}
// Throws before beforeSleep_ is called, so even Wait(0) fails and nothing is flushed.
void SleepingClock::Wait(long) { throw std::logic_error("not built yet"); }
// An empty result would mean that the directory holds no such name, so this throws instead.
std::optional<std::string> FindInDirectory(const std::string&, const std::string&) {
  throw std::logic_error("not built yet");
}
DirectoryFiles::DirectoryFiles(std::string directory) : directory_(std::move(directory)) {}
std::optional<std::string> DirectoryFiles::ReadWholeFile(const std::string&) {
  throw std::logic_error("not built yet");
}
std::unique_ptr<RecordFile> DirectoryFiles::OpenRecordFile(const std::string&) {
  throw std::logic_error("not built yet");
}

}  // namespace wordview
