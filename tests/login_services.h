// What the tests of the ways into a shared host need: a user account made for the test and
// removed after it, a daemon started on the loopback and stopped after it (sshd, a web
// terminal), a free loopback port, and the demo package installed read-only by name as the
// Debian package installs it; the host of one test holds the package and the user.
#ifndef WORDVIEW_TESTS_LOGIN_SERVICES_H_
#define WORDVIEW_TESTS_LOGIN_SERVICES_H_

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/free_loopback_port.h"
#include "tests/harness/session.h"

namespace wordview::e2e {

// A user account of the system for one test, with its home in `home` and /bin/sh as its
// shell; removed again (with nothing of it left in the account files) when the test ends.
// REQUIRES: root.
class TestUser {
 public:
  explicit TestUser(const std::filesystem::path& home);
  ~TestUser();
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  bool made() const { return uid_ >= 0; }
  const std::string& name() const { return name_; }
  uid_t uid() const { return static_cast<uid_t>(uid_); }
  gid_t gid() const { return static_cast<gid_t>(gid_); }
  const std::filesystem::path& home() const { return home_; }

 private:
  std::string name_;
  std::filesystem::path home_;
  long uid_ = -1;
  long gid_ = -1;
};

// A program run in the background with its output in `log`, ended with SIGTERM (then
// SIGKILL) when the test ends.
class Daemon {
 public:
  Daemon(const std::string& binary, const std::vector<std::string>& args,
         const std::filesystem::path& log);
  ~Daemon();
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  // Waits until something accepts connections on 127.0.0.1:port; false when the daemon
  // ended or the deadline passed first.
  bool WaitForPort(int port, std::chrono::milliseconds timeout);
  bool running();

 private:
  pid_t pid_ = -1;
};

// The demo package installed by name below `root`: ROOT/share/wordview/packages/demo, owned
// by root and read-only for everyone else, with a block without pauses (request 0, display
// kind 0, delay factor 0). Returns the data folder (ROOT/share) for XDG_DATA_DIRS.
std::filesystem::path InstallDemoReadOnly(const std::filesystem::path& root);

// The first process of the user `uid` whose command name is `name` (any, when empty), 0 when
// there is none.
pid_t ProcessOfUser(uid_t uid, const std::string& name);

// The shared host of one login test, in a folder of its own that every user may enter: the
// demo package installed there read-only by name (below system/), and a user of the test's
// own with its home there (home/). REQUIRES: root.
class LoginHost {
 public:
  LoginHost();

  const std::filesystem::path& here() const { return here_; }
  // The data folder of the installed package, for XDG_DATA_DIRS.
  const std::filesystem::path& dataDirs() const { return dataDirs_; }
  const TestUser& user() const { return user_; }

 private:
  TemporaryDirectory dir_;
  std::filesystem::path here_;
  std::filesystem::path dataDirs_;
  TestUser user_;
};

// Runs a command through the shell; true when it exits with 0.
bool RunCommand(const std::string& command);

}  // namespace wordview::e2e

#endif  // WORDVIEW_TESTS_LOGIN_SERVICES_H_
