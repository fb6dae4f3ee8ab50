// The file destination: the raw printer stream appended to a file, one job after another.
#ifndef WORDVIEW_PLATFORM_PRINTER_FILE_PRINTER_H_
#define WORDVIEW_PLATFORM_PRINTER_FILE_PRINTER_H_

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wordview {

// Appends every job to the file at `path`. The file is opened (created when missing) at the
// first write of a job and closed at its end.
class FilePrinter : public PrinterPort {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Raises kUnavailable when the file cannot be opened or created, kOutOfPaper when the disk
  // is full, kDeviceFault for any other write error.
  void Write(std::string_view bytes) override;
  void EndJob() override;

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_FILE_PRINTER_H_
