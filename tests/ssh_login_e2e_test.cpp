// The way in over ssh, as an administrator sets it up for a room of users: a real OpenSSH
// sshd on the loopback with its own host key and configuration, a Match User block whose
// ForceCommand runs wordview --package demo, and a real ssh client in a pseudo-terminal that
// logs in with a key, reads the menu, views a page, prints, leaves with a result code, and
// finds the user's block and listing in the user's state folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"
#include "tests/login_services.h"

namespace wordview::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kCtrlD[] = "\x04";
constexpr char kCtrlN[] = "\x0e";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sshd configuration of the recipe, for one user, on the loopback only.
std::string SshdConfig(const fs::path& dir, int port, const TestUser& user,
                       const fs::path& dataDirs) {
  return "Port " + std::to_string(port) +
         "\n"
         "ListenAddress 127.0.0.1\n"
         "HostKey " +
         (dir / "host_key").string() +
         "\n"
         "PidFile " +
         (dir / "sshd.pid").string() +
         "\n"
         "AuthorizedKeysFile " +
         (dir / "authorized_keys").string() +
         "\n"
         "PasswordAuthentication no\n"
         "KbdInteractiveAuthentication no\n"
         "UsePAM no\n"
         "StrictModes no\n"
         "PrintMotd no\n"
         "PrintLastLog no\n"
         "AllowUsers " +
         user.name() +
         "\n"
         "Match User " +
         user.name() +
         "\n"
         "  ForceCommand " WORDVIEW_BINARY
         " --package demo\n"
         "  SetEnv XDG_DATA_DIRS=" +
         dataDirs.string() +
         "\n"
         "  AllowTcpForwarding no\n"
         "  X11Forwarding no\n";
}

TEST(SshLoginTest, AUserLogsInReadsViewsPrintsAndLeaves) {
  if (geteuid() != 0) GTEST_SKIP() << "sshd needs root to start a session as another user";
  if (access("/usr/sbin/sshd", X_OK) != 0 || access("/usr/bin/ssh", X_OK) != 0) {
    GTEST_SKIP() << "OpenSSH (openssh-server, openssh-client) is not installed";
  }
  LoginHost host;
  const fs::path& here = host.here();
  const fs::path& dataDirs = host.dataDirs();
  const TestUser& user = host.user();
  ASSERT_TRUE(user.made()) << "useradd could not make the test's user";
  // sshd keeps its privilege separation in /run/sshd, which a fresh machine may lack.
  fs::create_directories("/run/sshd");

  ASSERT_TRUE(RunCommand("ssh-keygen -q -t ed25519 -N '' -f '" + (here / "host_key").string() +
                         "' && ssh-keygen -q -t ed25519 -N '' -f '" + (here / "user_key").string() +
                         "'"));
  fs::copy_file(here / "user_key.pub", here / "authorized_keys");
  const int port = FreeLoopbackPort();
  std::ofstream(here / "sshd_config") << SshdConfig(here, port, user, dataDirs);
  // The client knows the host key beforehand: no question at login.
  std::ofstream(here / "known_hosts")
      << "[127.0.0.1]:" << port << " " << ReadBytes(here / "host_key.pub");
  ASSERT_TRUE(RunCommand("/usr/sbin/sshd -t -f '" + (here / "sshd_config").string() + "'"))
      << "sshd refuses the configuration";
  Daemon sshd("/usr/sbin/sshd", {"-D", "-e", "-f", (here / "sshd_config").string()},
              here / "sshd.log");
  ASSERT_TRUE(sshd.WaitForPort(port, 10s)) << ReadBytes(here / "sshd.log");

  std::vector<std::string> environment;
  for (const std::string& variable : TerminalEnvironment(true)) environment.push_back(variable);
  Session s(
      "/usr/bin/ssh",
      {"-tt", "-F", "/dev/null", "-i", (here / "user_key").string(), "-p", std::to_string(port),
       "-o", "IdentitiesOnly=yes", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=yes", "-o",
       "UserKnownHostsFile=" + (here / "known_hosts").string(), "-o", "LogLevel=ERROR",
       user.name() + "@127.0.0.1"},
      here.string(), environment);
  // Keys go to wordview on the far side only once it reads them: it is watched there.
  auto typeWhenReading = [&](const std::function<bool()>& shown, const std::string& keys) {
    if (!s.WaitFor(shown, 15s)) return false;
    pid_t wordview = ProcessOfUser(user.uid(), "wordview");
    if (wordview == 0 || !WaitUntilReadingKey(s, 10s, wordview)) return false;
    s.Send(keys);
    return true;
  };
  auto shows = [&](const std::string& text) {
    return [&s, text] { return s.ScreenText().find(text) != std::string::npos; };
  };
  const DemoMessages messages = LoadDemoMessages();
  ASSERT_TRUE(typeWhenReading(shows(messages[22]), "2"))
      << s.ScreenText() << ReadBytes(here / "sshd.log");
  // A page of the whole glossary, its first word at the top.
  ASSERT_TRUE(typeWhenReading(shows(messages[2]), kCtrlN)) << s.ScreenText();
  EXPECT_NE(s.RowText(3).find("@ SIGN"), std::string::npos) << s.ScreenText();
  ASSERT_TRUE(typeWhenReading(shows(messages[19]), "3")) << s.ScreenText();
  ASSERT_TRUE(typeWhenReading(shows(messages[6]), "\r")) << s.ScreenText();
  ASSERT_TRUE(typeWhenReading(shows(messages[19]), kCtrlD)) << s.ScreenText();
  // Result code 6: the package's sibling shows it, and is left.
  ASSERT_TRUE(s.WaitForText("RORAZUZU - the next program", 15s)) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("result code        6"), std::string::npos) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Your choice:", 5s)) << s.ScreenText();
  s.Send("q\r");
  ASSERT_TRUE(s.WaitForExit(15s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);

  const fs::path package = dataDirs / "wordview/packages/demo";
  const fs::path state = user.home() / ".local/state/wordview" / package.relative_path();
  std::string block = ReadBytes(state / "HANDOFF.BIN");
  ASSERT_EQ(block.size(), 16u) << "no block in " << state;
  EXPECT_EQ(block[0], 6);
  EXPECT_NE(ReadBytes(state / "PRINTER.PRN").find("@ SIGN"), std::string::npos)
      << "no listing in " << state;
  struct stat status {};
  ASSERT_EQ(stat((state / "HANDOFF.BIN").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, user.uid()) << "the block is not the user's";
  EXPECT_FALSE(fs::exists(package / "PRINTER.PRN")) << "the package's folder was written";
}

}  // namespace
}  // namespace wordview::e2e
