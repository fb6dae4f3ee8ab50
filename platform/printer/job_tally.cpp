/*
 * Words the account of a run's print jobs from a destination's tallies, and makes the path named
 * in it absolute.
 */
#include "platform/printer/job_tally.h"

#include <filesystem>
#include <system_error>

namespace wordview {

std::string JobTally::Line(const std::string& place) const {
  if (handedOn_ == 0 && failed_ == 0 && cancelledJobs_.empty()) return {};
  std::string line = "wordview: " + std::to_string(handedOn_) +
                     (handedOn_ == 1 ? " print job " : " print jobs ") + place;
  if (!cancelledJobs_.empty()) {
    std::string jobs;
    for (const std::string& job : cancelledJobs_) jobs += (jobs.empty() ? "" : ", ") + job;
    line += ", " + std::to_string(cancelledJobs_.size()) + " cancelled there (" +
            (cancelledJobs_.size() == 1 ? "job " : "jobs ") + jobs + ")";
  }
  // Each failure overwrites the reason before it, so after two failures the line counts 2 but
  // gives only the second's.
  if (failed_ > 0) line += ", " + std::to_string(failed_) + " failed: " + lastFailure_;
  return line;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Normalizing works on the text alone: "." and ".." go, but links are not resolved.
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace wordview
