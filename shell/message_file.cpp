/*
 * Reads the bytes once, front to back, and turns a field error into a recorded stop, so the caller
 * still gets everything read before it.
 */
#include "shell/message_file.h"

#include <utility>

namespace wordview {

MessageFileContents ParseMessageFile(std::string_view bytes) {
  MessageFileContents contents;
  SequentialFieldReader reader{bytes};
  int field = 0;
  std::size_t place = 0;
  try {
    while (field < kSentinelSearchLimit) {
      // Noted before the read, so a throw leaves place and field naming the failed field:
      // "a\r\nb\r\n" stops at field 3, byte 6.
      place = reader.position();
      ++field;
      std::string value = reader.ReadString();
      if (value == kSentinel) {
        contents.sentinelFound = true;
        break;
      }
      contents.messages.push_back(std::move(value));
    }
    if (!contents.sentinelFound) return contents;
    for (int heading = 1; heading <= kHeadingCount; ++heading) {
      SectionHeading read;
      place = reader.position();
      ++field;
      read.indent = reader.ReadNumber();
      place = reader.position();
      ++field;
      read.text = reader.ReadString();
      contents.headings.push_back(std::move(read));
    }
  } catch (const FieldError& error) {
    contents.stop = FileStop{error.code(), field, place};
  }
  return contents;
}

}  // namespace wordview
