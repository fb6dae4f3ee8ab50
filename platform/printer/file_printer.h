// The file destination: the raw printer stream appended to a file, one job after another.
#ifndef WORDVIEW_PLATFORM_PRINTER_FILE_PRINTER_H_
#define WORDVIEW_PLATFORM_PRINTER_FILE_PRINTER_H_

#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"

#include "platform/printer/job_tally.h"
#include "platform/printer/printed_text.h"
#include "platform/printer/printer_destination.h"
#include "platform/printer/printer_time_out.h"

namespace wordview {

// Appends every job to the file at `path`. The file is opened (created when missing) at the
// first write of a job, without blocking, and closed at its end and after any failure, so
// that a retry opens it afresh. A FIFO in its place must have a reader. The file is locked
// from a job's first write to its end: another session's job waits for it. With `textIn`,
// each job is appended as the text of its printed sheets in that code page (the text:
// destination) instead of the raw stream.
class FilePrinter : public PrinterDestination {
 public:
  explicit FilePrinter(std::string path, PrinterHooks hooks = {},
                       long long timeOutMs = kPrinterNoProgressMs,
                       std::optional<CodePage> textIn = std::nullopt)
      : path_(std::move(path)), hooks_(std::move(hooks)), timeOutMs_(timeOutMs) {
    if (textIn) text_.emplace(*textIn);
  }
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Raises kUnavailable when the file cannot be opened or created (a FIFO without a reader
  // included), kOutOfPaper when the disk is full, kTimeOut when a reader takes no byte or
  // another job keeps the file within the time-out, kDeviceFault for any other write error (a
  // reader that went away). A failed close at the end of the job counts as a failed write. A key
  // that arrives while a reader or another job keeps the write waiting ends the wait; the rest
  // goes first at the next write.
  void Write(std::string_view bytes) override;
  bool AwaitTaken() override;
  void EndJob() override;
  void CancelJob() override;
  // True while the job goes to a regular file; a FIFO's reader gets each page.
  bool TakesPagesTogether() const override { return regularFile_; }
  std::string Report() const override;

 private:
  [[noreturn]] void Fail(PrinterCondition condition, const std::string& why);
  // Takes the file's lock for the job unless it holds it; false when a key (with
  // `stopForKeys`) ended the wait for another job first.
  bool Lock(bool stopForKeys);
  // Writes what is held and then `bytes`; false when a key ended the wait.
  bool Send(std::string_view bytes, bool stopForKeys);
  // Closes the file: 0, or the errno of a failed close.
  int Close();

  std::string path_;
  PrinterHooks hooks_;
  long long timeOutMs_;
  int fd_ = -1;
  bool locked_ = false;       // the job holds the file's lock
  bool regularFile_ = false;  // the open file is a regular file
  std::string held_;          // bytes of the job not yet written when a key ended the wait
  std::optional<PrintedText> text_;
  JobTally tally_;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_FILE_PRINTER_H_
