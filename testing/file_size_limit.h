// A disk that fills, for the tests of what a failed write leaves behind: a piece of a test
// run in a child process whose files may grow to no more than a given size, so that each
// write past it fails with EFBIG where the code under test can see it.
#ifndef WORDVIEW_TESTING_FILE_SIZE_LIMIT_H_
#define WORDVIEW_TESTING_FILE_SIZE_LIMIT_H_

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wordview {

// Whether `body` returned true in a child process limited to files of `limit` bytes. The
// child leaves by _exit, so `body` must not use the test framework's assertions: what it
// finds it returns.
template <typename Body>
bool HoldsUnderFileSizeLimit(rlim_t limit, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Without this the first write past the limit would end the child at once.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) ::_exit(100);
    ::_exit(body() ? 0 : 101);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace wordview

#endif  // WORDVIEW_TESTING_FILE_SIZE_LIMIT_H_
