// The hand-off block as a 16-byte file shared by the programs of the package. A missing or
// short file reads as zeros; a write changes exactly one byte and keeps the others, and the
// file is never truncated or made longer than 16 bytes. Anything but a regular file in its
// place (a FIFO, a device, a directory) is refused at once, never waited on. Each read is
// made under a shared lock and each write under an exclusive one, so that sessions sharing a
// block never tear each other's bytes.
#ifndef WORDVIEW_PLATFORM_UNIX_HANDOFF_FILE_H_
#define WORDVIEW_PLATFORM_UNIX_HANDOFF_FILE_H_

#include <string>

#include "platform/platform.h"

namespace wordview {

class HandOffFile : public HandOffStore {
 public:
  explicit HandOffFile(std::string path);
  // Raises PlatformError when the block exists but cannot be read.
  std::uint8_t ReadByte(int offset) override;
  // Raises PlatformError when the file cannot be written.
  void WriteByte(int offset, std::uint8_t value) override;
  // The bytes the file holds of the block, at most 16: empty when there is no file, fewer
  // when it is short. For the tool that shows the block. Raises PlatformError as ReadByte.
  std::string ReadStored();

 private:
  std::string path_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_UNIX_HANDOFF_FILE_H_
