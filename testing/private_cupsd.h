// A CUPS scheduler of the test's own: cupsd started in the foreground with its configuration,
// spool and logs in a fresh directory, listening only on a free port of 127.0.0.1, with
// queues whose backend writes each job it is given to a file. CUPS_SERVER points the test's
// process (and what it starts) at it while it lives. It is stopped and its directory removed
// at the end.
#ifndef WORDVIEW_TESTING_PRIVATE_CUPSD_H_
#define WORDVIEW_TESTING_PRIVATE_CUPSD_H_

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "testing/command_output.h"
#include "testing/free_loopback_port.h"
#include "testing/temp_dir.h"

namespace wordview {

class PrivateCupsd {
 public:
  PrivateCupsd() {
    if (access("/usr/sbin/cupsd", X_OK) != 0) {
      why_ = "cupsd is not installed (Debian's cups-daemon)";
      return;
    }
    // The backend runs as the scheduler's user, lp: it must reach the directory and write
    // the captured jobs.
    chmod(dir_.path().c_str(), 0755);
    for (const char* sub :
         {"spool", "cache", "state", "log", "tmp", "jobs", "bin", "bin/backend"}) {
      std::filesystem::create_directories(dir_.File(sub));
    }
    chmod(dir_.File("jobs").c_str(), 0777);
    chmod(dir_.File("tmp").c_str(), 0777);
    for (const char* part : {"daemon", "filter", "cgi-bin", "notifier", "monitor", "driver"}) {
      std::filesystem::create_directory_symlink(std::string("/usr/lib/cups/") + part,
                                                dir_.File(std::string("bin/") + part));
    }
    dir_.Write("bin/backend/capture",
               "#!/bin/sh\n"
               "# Writes the job to the file its device names (capture:/path).\n"
               "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
               "out=${DEVICE_URI#capture:}\n"
               "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
               "mv \"$out.part\" \"$out\"\n",
               0755);
    port_ = FreeLoopbackPort();
    dir_.Write("cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                                 "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                                 "DefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                 "  </Limit>\n</Policy>\n");
    dir_.Write("cups-files.conf",
               "RequestRoot " + dir_.File("spool") + "\nCacheDir " + dir_.File("cache") +
                   "\nStateDir " + dir_.File("state") + "\nTempDir " + dir_.File("tmp") +
                   "\nServerBin " + dir_.File("bin") + "\nErrorLog " + dir_.File("log/error") +
                   "\nAccessLog " + dir_.File("log/access") + "\nPageLog " + dir_.File("log/page") +
                   "\nPrintcapFormat bsd\nSystemGroup root\n");
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // A test that dies takes its scheduler with it, also when it died before this line.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != test) _exit(127);
      execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", dir_.File("cupsd.conf").c_str(), "-s",
            dir_.File("cups-files.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setenv("CUPS_SERVER", server().c_str(), 1);
    for (int tries = 0; tries < 100; ++tries) {
      if (Run("lpstat -r").find("is running") != std::string::npos) return;
      if (int status = 0; waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why_ = "cupsd cannot run here: " + dir_.Read("log/error");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why_ = "cupsd did not start within 5 seconds: " + dir_.Read("log/error");
  }
  ~PrivateCupsd() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    unsetenv("CUPS_SERVER");
  }
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // Why the scheduler does not run; empty when it does.
  const std::string& why() const { return why_; }
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

  // A queue taking any document as it is (no driver), its jobs captured in Captured(name).
  std::string AddQueue(const std::string& name) {
    return Run("lpadmin -p " + name + " -v capture:" + Captured(name) + " -E");
  }
  // Runs a CUPS command (lpadmin, cupsdisable, ...) against this scheduler; its output.
  std::string Run(const std::string& command) const {
    return CommandOutput("CUPS_SERVER=" + server() + " " + command + " 2>&1");
  }
  // Where the queue's backend writes the last job it was given.
  std::string Captured(const std::string& queue) const { return dir_.File("jobs/" + queue); }
  // The last job the queue's backend wrote, waiting up to 10 s for it; "<missing>" if none.
  std::string AwaitCaptured(const std::string& queue) const {
    for (int tries = 0; tries < 200 && !std::filesystem::exists(Captured(queue)); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ReadFileBytes(Captured(queue));
  }

 private:
  TempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string why_;
};

}  // namespace wordview

#endif  // WORDVIEW_TESTING_PRIVATE_CUPSD_H_
