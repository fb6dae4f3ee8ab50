#include "tools/script/package_folder.h"

#include <utility>

namespace wordview::script {

namespace {

// A text file that does not exist: every record reads as zero bytes, as in a new empty file.
class EmptyRecordFile : public RecordFile {
 public:
  std::string ReadRecord(long, int length) override {
    return std::string(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  }
};

}  // namespace

PackageFolder::PackageFolder(std::string directory)
    : directory_(std::move(directory)), files_(directory_) {}

std::optional<std::string> PackageFolder::ReadWholeFile(const std::string& name) {
  return files_.ReadWholeFile(name);
}

std::unique_ptr<RecordFile> PackageFolder::OpenRecordFile(const std::string& name) {
  if (!FindInDirectory(directory_, name)) return std::make_unique<EmptyRecordFile>();
  return files_.OpenRecordFile(name);
}

}  // namespace wordview::script
