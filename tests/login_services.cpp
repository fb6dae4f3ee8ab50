/*
 * Sets up and tears down what a login test needs on a real system: an account, a background
 * program, and a package tree readable by every user. Constructors do the setup and destructors
 * undo it, so the lifetime of an object is the lifetime of what it made. LoginHost ties the pieces
 * together, opening its folder first, then installing the package and creating the user below it.
 * Setup failures do not throw from the account or the daemon; callers learn of them through
 * made(), running() or WaitForPort().
 */
#include "tests/login_services.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/demo_package.h"

namespace wordview::e2e {

namespace fs = std::filesystem;

bool RunCommand(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

TestUser::TestUser(const fs::path& home) : home_(home) {
  // The process number keeps test programs running at the same time from claiming the same account
  // name.
  name_ = "wvtest" + std::to_string(getpid());
  // An account without a password to log in with ('*', not locked: a key still works).
  std::string command = "useradd --no-create-home --home-dir '" + home_.string() +
                        "' --shell /bin/sh --no-user-group --gid nogroup --password '*' " + name_ +
                        " 2>/dev/null";
  if (!RunCommand(command)) return;
  passwd* entry = getpwnam(name_.c_str());
  if (entry == nullptr) return;
  uid_ = entry->pw_uid;
  gid_ = entry->pw_gid;
  fs::create_directories(home_);
  // The new home belongs to the creating process until this; if it cannot be handed over, made()
  // turns false.
  if (chown(home_.c_str(), uid(), gid()) != 0) uid_ = -1;
}

TestUser::~TestUser() {
  // Whatever the test left running as the user goes first, or userdel refuses.
  for (int round = 0; made() && round < 50; ++round) {
    // An empty name matches any command. Each round kills one process, and one still listed after
    // its kill is found again, so the 50 rounds also wait, about half a second at most.
    pid_t left = ProcessOfUser(uid(), "");
    if (left == 0) break;
    kill(left, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  RunCommand("userdel " + name_ + " 2>/dev/null");
}

namespace {

// `folder`, made one that every user may enter.
fs::path OpenToAll(const std::string& folder) {
  chmod(folder.c_str(), 0755);
  return folder;
}

}  // namespace

// Members are destroyed in reverse order, so the account goes before the folder holding its home.
LoginHost::LoginHost()
    : here_(OpenToAll(dir_.path())),
      dataDirs_(InstallDemoReadOnly(here_ / "system")),
      user_(here_ / "home") {}

Daemon::Daemon(const std::string& binary, const std::vector<std::string>& args,
               const fs::path& log) {
  std::vector<std::string> strings = {binary};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int none = open("/dev/null", O_RDONLY);
    dup2(none, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // The child becomes leader of a new process group numbered pid_, which lets the destructor
    // signal the daemon's children too.
    setsid();
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
}

Daemon::~Daemon() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  // Reaches a child that has not yet called setsid, when no group pid_ exists.
  kill(pid_, SIGTERM);
  // 100 rounds of 20 ms give about two seconds to end before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool Daemon::running() {
  // waitpid gives 0 only while the child runs; the call that finds it ended also reaps it.
  return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

bool Daemon::WaitForPort(int port, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!running()) return false;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

fs::path InstallDemoReadOnly(const fs::path& root) {
  fs::path package = root / "share/wordview/packages/demo";
  fs::create_directories(package);
  for (const fs::directory_entry& entry : fs::directory_iterator(DemoFile(""))) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "HANDOFF.BIN" && name != "PRINTER.PRN") {
      fs::copy_file(entry.path(), package / name);
    }
  }
  const std::array<std::uint8_t, 16> block = HandOffBlock(0, 0, 0);
  std::ofstream(package / "HANDOFF.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(block.data()), block.size());
  // Sets the mode whatever the umask: for root /t/system it visits demo, packages, wordview, share
  // and system, then stops at /t.
  for (fs::path folder = package; folder != root.parent_path(); folder = folder.parent_path()) {
    chmod(folder.c_str(), 0755);
  }
  return root / "share";
}

pid_t ProcessOfUser(uid_t uid, const std::string& name) {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat status {};
    // A process may end after being listed; stat then fails and it is passed over.
    if (stat(entry.path().c_str(), &status) != 0 || status.st_uid != uid) continue;
    std::string command = ReadProcessFile(entry.path().string() + "/comm");
    if (!command.empty() && command.back() == '\n') command.pop_back();
    if (name.empty() || command == name) return static_cast<pid_t>(std::stol(pid));
  }
  return 0;
}

}  // namespace wordview::e2e
