// The account a printer destination keeps of the jobs of a run, for the line on standard
// error after the program ends that says where they went.
#ifndef WORDVIEW_PLATFORM_PRINTER_JOB_TALLY_H_
#define WORDVIEW_PLATFORM_PRINTER_JOB_TALLY_H_

#include <string>
#include <vector>

namespace wordview {

class JobTally {
 public:
  void HandedOn() { ++handedOn_; }
  void Failed(const std::string& why) {
    ++failed_;
    lastFailure_ = why;
  }
  // A job the destination had under the name `job` (a spooler's "office-12") and cancelled
  // when the user left it.
  void Cancelled(const std::string& job) { cancelledJobs_.push_back(job); }

  // "wordview: 2 print jobs appended to /home/ann/PRINTER.PRN, 1 failed: ..." with `place`
  // saying where a job goes, and the jobs cancelled there ("1 cancelled there (job
  // office-13)"); empty when the run had no job.
  std::string Line(const std::string& place) const;

 private:
  int handedOn_ = 0;
  int failed_ = 0;
  std::string lastFailure_;
  std::vector<std::string> cancelledJobs_;
};

// `path` made absolute against the current directory, so that the line names the file
// wherever the shell's prompt stands afterwards.
std::string AbsolutePath(const std::string& path);

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_JOB_TALLY_H_
