// The command destination: each job piped to the standard input of a command (a spooler's raw
// queue, for example "lp -o raw"), started without a shell.
#ifndef WORDVIEW_PLATFORM_PRINTER_COMMAND_PRINTER_H_
#define WORDVIEW_PLATFORM_PRINTER_COMMAND_PRINTER_H_

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/printer/printer_time_out.h"

namespace wordview {

// Starts the command at the first write of a job and waits for it at the job's end. Its
// output goes to /dev/null, so that it cannot disturb the screen.
class CommandPrinter : public PrinterPort {
 public:
  // REQUIRES: `words` is not empty. `timeOutMs` is how long the command may take no input,
  // and how long it may run on after its input has ended.
  explicit CommandPrinter(std::vector<std::string> words,
                          long long timeOutMs = kPrinterNoProgressMs)
      : words_(std::move(words)), timeOutMs_(timeOutMs) {}
  ~CommandPrinter() override { EndJob(); }
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  // Raises kUnavailable when the command cannot be started, kDeviceFault when it has ended or
  // stopped reading, kTimeOut when it takes no byte within the time-out.
  void Write(std::string_view bytes) override;
  // Closes the command's input and waits for it to end.
  void EndJob() override;

 private:
  void Start();
  // Closes the pipe and waits for the command; returns its wait status.
  int Finish();
  [[noreturn]] void Fail(PrinterCondition condition, const std::string& why);

  std::vector<std::string> words_;
  long long timeOutMs_;
  pid_t child_ = -1;
  int pipe_ = -1;
};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_COMMAND_PRINTER_H_
