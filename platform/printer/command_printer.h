// The command destination: each job piped to the standard input of a command (a spooler's raw
// queue, for example "lp -o raw"), started without a shell. The PDF destination runs the
// wordview-print tool through it.
#ifndef WORDVIEW_PLATFORM_PRINTER_COMMAND_PRINTER_H_
#define WORDVIEW_PLATFORM_PRINTER_COMMAND_PRINTER_H_

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/job_tally.h"
#include "platform/printer/printer_destination.h"
#include "platform/printer/printer_time_out.h"

namespace wordview {

// How a command is run and accounted for.
struct CommandSettings {
  // How long the command may take no input.
  long long timeOutMs = kPrinterNoProgressMs;
  // How long it may run on after its input has ended; 0 for as long as it may take no input.
  long long endTimeOutMs = 0;
  // The printer condition of an exit code; any other failure is a device fault.
  std::map<int, PrinterCondition> exitConditions;
  // Where a job goes, for the report: "piped to lp -o raw".
  std::string place;
  // The command's standard output is kept, and the last line it writes for each job it took
  // (its job's name at a spooler) is named in the report; else it goes to /dev/null.
  bool keepOutput = false;
  // How a job is cancelled. With 0 the command and what it started are ended at once
  // (SIGKILL), before it has the whole job. Otherwise the command is asked to cancel it
  // (SIGTERM), since its destination may hold a part of the job already (a CUPS job being
  // received), and given this long to cancel it there and end; then it is killed.
  long long cancelGraceMs = 0;
  // The exit code with which a command asked to cancel says it did; the job's name, when the
  // destination had one, is its last line of output. An exit with 0 says the destination had
  // taken the whole job before it could be cancelled: the job counts as handed on.
  int cancelledExit = -1;
  PrinterHooks hooks;
};

// Starts the command at the first write of a job, in a process group of its own, and waits
// for it at the job's end. Its standard output goes to /dev/null (or is kept, as settings
// say), so that it cannot disturb the screen; the last few kilobytes of its standard error
// are kept for the report.
class CommandPrinter : public PrinterDestination {
 public:
  // REQUIRES: `words` is not empty.
  CommandPrinter(std::vector<std::string> words, CommandSettings settings);
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  // Raises kUnavailable when the command cannot be started, kTimeOut when it takes no byte
  // within the time-out, and its exit condition (a fault unless settings say otherwise) when
  // it has ended or stopped reading.
  // A key that arrives while the command keeps a write waiting ends the wait; the rest goes
  // first at the next write.
  void Write(std::string_view bytes) override;
  // Waits until the command has read every byte written to it, or a key arrives; raises the
  // condition of its end when it ends before.
  bool AwaitTaken() override;
  // Waits for the command to take the rest of the job, closes its input and waits for it:
  // raises the exit condition when it failed (a non-zero exit, a signal), kDeviceFault when
  // it ended, whatever its exit, with bytes of the job still unread, and kTimeOut when it
  // takes no byte or does not end within the time-out.
  void EndJob() override;
  // EndJob, stopping its waits when a key arrives.
  bool FinishJob() override;
  // Ends the command and whatever it started without closing its input first, so that it
  // never sees the end of the job and hands nothing on; or, as settings say, asks it to
  // cancel the job and counts the job as its exit says.
  void CancelJob() override;
  std::string Report() const override;

 private:
  void Start();
  // Whether the command has ended; it is then reaped and its status kept.
  bool Reaped(int& status);
  // The bytes of the job still waiting in the pipe to the command.
  int UnreadInput() const;
  // Writes what is held and then `bytes`; false when a key ended the wait.
  bool Send(std::string_view bytes, bool stopForKeys);
  // Waits until the command has read every byte written to it, so that one which ends
  // without the whole job never counts as having printed it. With `stopForKeys`, false when
  // a key arrives first.
  bool AwaitInputTaken(bool stopForKeys);
  // Closes the input (once) and waits for the command up to the end time-out counted from
  // then, and stops it there. Sets `status` to its wait status, or to nothing when it had to
  // be stopped. With `stopForKeys`, false, the command still running, when a key arrives.
  bool AwaitEnd(bool stopForKeys, std::optional<int>& status);
  // The end of the job, its waits stopped by keys with `stopForKeys` (then false).
  bool EndJobWaiting(bool stopForKeys);
  // The command is gone or going: reaps it and raises the condition its end calls for.
  [[noreturn]] void FailEnded(const std::string& why, std::optional<int> status);
  [[noreturn]] void Fail(PrinterCondition condition, const std::string& why);
  PrinterCondition ConditionOfStatus(int status) const;
  long long EndTimeOutMs() const;
  // Takes what the command wrote on its standard error and output so far.
  void KeepErrorOutput();
  static void Drain(int& fd, std::string& kept);
  void CloseOutputs();
  // Ends the command and whatever it started, without waiting for its job: at once, or
  // after asking it to cancel the job as settings say. The command's wait status when it
  // ended of itself on being asked.
  std::optional<int> Stop();
  // Asks the command to cancel its job and waits up to the grace for it to end; whether it
  // did (it is left unreaped).
  bool AskToCancel();
  // The last line the command wrote for the current job.
  std::string JobSaid();

  std::vector<std::string> words_;
  CommandSettings settings_;
  pid_t child_ = -1;
  int input_ = -1;                     // the command's standard input
  int errors_ = -1;                    // its standard error
  std::string held_;                   // bytes of the job not yet written when a key ended the wait
  std::string errorOutput_;            // the last kKeptErrorBytes of it, over every job
  int output_ = -1;                    // its standard output, when kept
  std::string jobOutput_;              // what it wrote there for the current job
  std::vector<std::string> jobNotes_;  // its last line for each job it took
  std::optional<int> lastStatus_;
  long long endDeadline_ = 0;  // when a command whose input has ended is stopped
  JobTally tally_;
};

// "exited with status 1", "was killed by signal 9 (Killed)".
std::string DescribeWaitStatus(int status);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_COMMAND_PRINTER_H_
