#include "platform/terminal/signal_restore.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/terminal/raw_mode.h"

namespace wordview {
namespace {

// What the session leader below found wrong after the background job's signal.
constexpr int kSettingsChanged = 1;
constexpr int kTypedKeysLost = 2;
constexpr int kBytesWritten = 4;
constexpr int kJobDidNotEnd = 8;
constexpr int kSetUpFailed = 16;

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// In a new session on a pseudo-terminal, as a shell at its prompt: the terminal in the
// shell's own settings, a key typed and not yet read, and a job in the background that has
// armed the handlers (with other settings to restore) and is ended by SIGUSR1.
[[noreturn]] void RunShellWithBackgroundJob(int master, int slave) {
  if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(kSetUpFailed);
  termios shell{};
  tcgetattr(slave, &shell);
  termios cooked = shell;
  cooked.c_lflag |= ICANON | ECHO;
  shell = RawModeOf(cooked);
  shell.c_cc[VMIN] = 0;  // reads below do not wait
  tcsetattr(slave, TCSANOW, &shell);
  if (write(master, "k", 1) != 1) _exit(kSetUpFailed);
  pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);  // a group of its own, not the foreground
    ArmSignalRestore(cooked, shell, slave, slave, "\x1b[0m\x1b[?25h", -1);
    InstallSignalHandlers();
    raise(SIGUSR1);
    _exit(0);
  }
  setpgid(job, job);
  int status = 0;
  waitpid(job, &status, WUNTRACED);
  int found = 0;
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGUSR1) {
    found |= kJobDidNotEnd;
    kill(job, SIGKILL);
    waitpid(job, &status, 0);
  }
  termios now{};
  tcgetattr(slave, &now);
  if (!SameSettings(now, shell)) found |= kSettingsChanged;
  fcntl(slave, F_SETFL, O_NONBLOCK);  // settings changed to line mode would wait for a line
  char typed = 0;
  if (read(slave, &typed, 1) != 1 || typed != 'k') found |= kTypedKeysLost;
  fcntl(master, F_SETFL, O_NONBLOCK);
  char written[64];
  if (read(master, written, sizeof written) > 0) found |= kBytesWritten;
  _exit(found);
}

TEST(SignalRestoreTest, AJobInTheBackgroundLeavesTheTerminalToTheOneInFront) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) RunShellWithBackgroundJob(master, slave);
  close(slave);
  int status = 0;
  ASSERT_EQ(waitpid(leader, &status, 0), leader);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  int found = WEXITSTATUS(status);
  ASSERT_EQ(found & kSetUpFailed, 0);
  EXPECT_EQ(found & kJobDidNotEnd, 0) << "the job did not end by its signal";
  EXPECT_EQ(found & kSettingsChanged, 0) << "the shell's settings were changed";
  EXPECT_EQ(found & kTypedKeysLost, 0) << "a key typed at the shell was discarded";
  EXPECT_EQ(found & kBytesWritten, 0) << "bytes were written to the shell's screen";
}

}  // namespace
}  // namespace wordview
