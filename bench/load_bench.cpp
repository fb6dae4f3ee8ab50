// Many users on one host: SESSIONS wordview sessions at once (200 by default), each in its
// own pseudo-terminal, as an ordinary user with a state folder of its own, all on one
// read-only package installed by name. Each drives the same road: the menu, a page of the
// whole glossary, the menu again, a print to its own default printer file, and leaving with
// result code 6. Printed: the memory of all sessions together (proportional set size, while
// all sit at the menu), their CPU time while they sit there, the 99th percentile of the time
// from a key to the complete next screen against one session alone in the same run, and
// whether every session's hand-off block and printed file are exactly those of the session
// alone.
//
//   load_bench [SESSIONS]
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/demo_package.h"
#include "tests/harness/session.h"
#include "tests/login_services.h"

namespace {

using namespace wordview::e2e;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int kUserId = 65534;
constexpr char kCtrlD[] = "\x04";
constexpr char kCtrlN[] = "\x0e";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A field of /proc/PID/smaps_rollup in kB.
long RollupKb(pid_t pid, const std::string& field) {
  std::istringstream in(ReadProcessFile("/proc/" + std::to_string(pid) + "/smaps_rollup"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

// User and system CPU time of a process so far, in clock ticks.
long CpuTicks(pid_t pid) {
  std::string stat = ReadProcessFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// One user's session: wordview --package demo in its own terminal, as the ordinary user, with
// its own home.
class UserSession {
 public:
  // `thinkMs`: the most a user pauses before a key, at random (0: every key at once).
  UserSession(const fs::path& home, const fs::path& dataDirs, int thinkMs = 0, unsigned seed = 1)
      : home_(home), thinkMs_(thinkMs), random_(seed) {
    fs::create_directories(home_);
    if (chown(home_.c_str(), kUserId, kUserId) != 0) std::perror("chown");
    std::vector<std::string> environment = {"TERM=xterm-256color",
                                            "LANG=C.UTF-8",
                                            "PATH=/usr/bin:/bin",
                                            "HOME=" + home_.string(),
                                            "XDG_DATA_DIRS=" + dataDirs.string(),
                                            "WORDVIEW_SIBLING=/bin/true"};
    session_ = std::make_unique<Session>(
        "/usr/bin/setpriv",
        std::vector<std::string>{"--reuid=" + std::to_string(kUserId),
                                 "--regid=" + std::to_string(kUserId), "--clear-groups", "--",
                                 WORDVIEW_BINARY, "--package", "demo"},
        home_.string(), environment);
  }

  Session& s() { return *session_; }
  pid_t pid() const { return session_->pid(); }
  const fs::path& home() const { return home_; }

  // Waits for `shown` and the key read, sends `keys`, and returns the milliseconds until
  // `next` holds (the complete next screen), or -1 on a time-out.
  double KeyToScreen(const std::function<bool()>& shown, const std::string& keys,
                     const std::function<bool()>& next) {
    if (!s().WaitFor(shown, 60s) || !WaitUntilReadingKey(s(), 60s)) return -1;
    if (thinkMs_ > 0) {
      s().Pause(std::chrono::milliseconds(random_() % static_cast<unsigned>(thinkMs_)));
      if (!WaitUntilReadingKey(s(), 60s)) return -1;
    }
    auto start = SteadyClock::now();
    s().Send(keys);
    if (!s().WaitFor(next, 60s)) return -1;
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  }

  bool Shows(int row, const std::string& text) const {
    return session_->RowText(row).find(text) != std::string::npos;
  }

 private:
  fs::path home_;
  int thinkMs_;
  std::mt19937 random_;
  std::unique_ptr<Session> session_;
};

// The road after the menu is shown: a page, the menu, the print dialogue, the print, and
// leaving; the times from key to complete screen are added to `times`. True when the
// session ended as it should.
bool DriveRoad(UserSession& u, const DemoMessages& m, std::vector<double>& times) {
  auto menu = [&] { return u.Shows(20, m[16]) && u.Shows(4, m[22]); };
  auto page = [&] { return u.Shows(3, "@ SIGN") && u.Shows(25, m[2]); };
  auto dialogue = [&] { return u.Shows(16, m[4]) && u.Shows(18, m[6]); };
  for (double t : {u.KeyToScreen(menu, "2", page), u.KeyToScreen(page, kCtrlN, menu),
                   u.KeyToScreen(menu, "3", dialogue)}) {
    if (t < 0) return false;
    times.push_back(t);
  }
  if (u.KeyToScreen(dialogue, "\r", menu) < 0) return false;
  if (!u.s().WaitFor(menu, 60s) || !WaitUntilReadingKey(u.s(), 60s)) return false;
  u.s().Send(kCtrlD);
  return u.s().WaitForExit(60s) && u.s().ExitCode() == 0;
}

struct Outcome {
  std::string block;
  std::string listing;
};

Outcome StateOf(const UserSession& u, const fs::path& package) {
  fs::path state = u.home() / ".local/state/wordview" / package.relative_path();
  return {ReadBytes(state / "HANDOFF.BIN"), ReadBytes(state / "PRINTER.PRN")};
}

// SESSIONS sessions started at once: at the menu they are measured at rest, then all drive
// the road together, every key at once (`thinkMs` 0) or each after a pause of up to
// `thinkMs`, as users at their own pace. Prints the figures; true when every session ended
// with exactly the block and listing of the session alone.
bool AllAtOnce(int sessions, int thinkMs, const TemporaryDirectory& dir, const fs::path& dataDirs,
               const DemoMessages& messages, const Outcome& expected,
               const std::vector<double>& aloneTimes) {
  const fs::path package = dataDirs / "wordview/packages/demo";
  const std::string round = thinkMs == 0 ? "in-step-" : "own-pace-";
  // All at once: every session reaches the menu, they are measured there at rest, then all
  // drive the road together.
  std::vector<std::unique_ptr<UserSession>> users;
  auto started = SteadyClock::now();
  for (int i = 0; i < sessions; ++i) {
    users.push_back(
        std::make_unique<UserSession>(fs::path(dir.path()) / (round + std::to_string(i)), dataDirs,
                                      thinkMs, static_cast<unsigned>(i + 1)));
  }
  std::barrier atMenu(sessions + 1);
  std::barrier measured(sessions + 1);
  std::vector<std::vector<double>> times(static_cast<std::size_t>(sessions));
  std::vector<int> finished(static_cast<std::size_t>(sessions), 0);
  std::vector<std::thread> drivers;
  for (int i = 0; i < sessions; ++i) {
    drivers.emplace_back([&, i] {
      UserSession& u = *users[static_cast<std::size_t>(i)];
      auto menu = [&] { return u.Shows(20, messages[16]) && u.Shows(4, messages[22]); };
      bool ready = u.s().WaitFor(menu, 120s) && WaitUntilReadingKey(u.s(), 60s);
      atMenu.arrive_and_wait();
      measured.arrive_and_wait();
      finished[static_cast<std::size_t>(i)] =
          ready && DriveRoad(u, messages, times[static_cast<std::size_t>(i)]);
    });
  }
  atMenu.arrive_and_wait();
  double startMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
  long pssKb = 0;
  long rssKb = 0;
  std::vector<long> ticksBefore;
  for (const auto& u : users) {
    pssKb += RollupKb(u->pid(), "Pss");
    rssKb += RollupKb(u->pid(), "Rss");
    ticksBefore.push_back(CpuTicks(u->pid()));
  }
  constexpr int kRestSeconds = 5;
  std::this_thread::sleep_for(std::chrono::seconds(kRestSeconds));
  long restTicks = 0;
  for (std::size_t i = 0; i < users.size(); ++i) {
    restTicks += CpuTicks(users[i]->pid()) - ticksBefore[i];
  }
  measured.arrive_and_wait();
  for (std::thread& driver : drivers) driver.join();

  std::vector<double> allTimes;
  int ended = 0;
  int right = 0;
  for (std::size_t i = 0; i < users.size(); ++i) {
    allTimes.insert(allTimes.end(), times[i].begin(), times[i].end());
    ended += finished[i];
    Outcome got = StateOf(*users[i], package);
    right += got.block == expected.block && got.listing == expected.listing;
  }
  const double aloneP99 = Percentile(aloneTimes, 0.99);
  const double loadP99 = Percentile(allTimes, 0.99);
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  std::printf("\n%s\n",
              thinkMs == 0
                  ? "every key of every session at once:"
                  : ("each key after a pause of 0 to " + std::to_string(thinkMs) + " ms:").c_str());
  std::printf("all at the menu                  %.0f ms after the first start\n", startMs);
  std::printf("memory at the menu, PSS total    %.1f MB (%.0f kB a session; RSS total %.1f MB)\n",
              static_cast<double>(pssKb) / 1024, static_cast<double>(pssKb) / sessions,
              static_cast<double>(rssKb) / 1024);
  std::printf(
      "CPU at rest at the menu          %ld ticks in %d s, all sessions together (%.2f%% of one "
      "CPU)\n",
      restTicks, kRestSeconds,
      100.0 * static_cast<double>(restTicks) / static_cast<double>(ticksPerSecond * kRestSeconds));
  std::printf(
      "key to complete screen, at once  p50 %.1f ms, p99 %.1f ms (%zu keys), %.2f x alone\n",
      Percentile(allTimes, 0.5), loadP99, allTimes.size(), aloneP99 > 0 ? loadP99 / aloneP99 : 0.0);
  std::printf("roads finished                   %d of %d\n", ended, sessions);
  std::printf(
      "blocks and listings exactly right %d of %d (listing %zu bytes, block of the session "
      "alone)\n",
      right, sessions, expected.listing.size());
  return right == sessions && ended == sessions;
}

}  // namespace

int main(int argc, char** argv) {
  int sessions = argc > 1 ? std::atoi(argv[1]) : 200;
  if (geteuid() != 0) {
    std::printf("load_bench: needs root, to run the sessions as an ordinary user\n");
    return 0;
  }
  // Each session holds a pseudo-terminal and a few files on this side.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  TemporaryDirectory dir;
  chmod(dir.path().c_str(), 0755);
  const fs::path dataDirs = InstallDemoReadOnly(fs::path(dir.path()) / "system");
  const fs::path package = dataDirs / "wordview/packages/demo";
  const DemoMessages messages = LoadDemoMessages();

  // One session alone, several times over, for the times to compare with and the outcome
  // every session must have.
  std::vector<double> aloneTimes;
  Outcome expected;
  for (int run = 0; run < 30; ++run) {
    UserSession alone(fs::path(dir.path()) / ("alone-" + std::to_string(run)), dataDirs);
    if (!DriveRoad(alone, messages, aloneTimes)) {
      std::printf("load_bench: the session alone did not finish its road:\n%s\n",
                  alone.s().ScreenText().c_str());
      return 1;
    }
    expected = StateOf(alone, package);
  }

  std::printf(
      "sessions at once                 %d, each its own user state, one read-only package\n",
      sessions);
  std::printf("key to complete screen, alone    p50 %.1f ms, p99 %.1f ms (%zu keys)\n",
              Percentile(aloneTimes, 0.5), Percentile(aloneTimes, 0.99), aloneTimes.size());
  bool allRight = AllAtOnce(sessions, 0, dir, dataDirs, messages, expected, aloneTimes);
  allRight = AllAtOnce(sessions, 2000, dir, dataDirs, messages, expected, aloneTimes) && allRight;
  return allRight ? 0 : 1;
}
