// The way in through a browser: Debian's shellinabox serving wordview --package demo on the
// loopback, and headless Chromium (driven through its DevTools protocol over a pipe, nothing
// downloaded) opening the page and typing a menu key. The menu and the next screen must show
// in the page row for row as a terminal emulator running the same package shows them:
// nothing of a sequence the web terminal does not know, nothing of the menu left. The test
// keeps a screenshot of the page.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_package.h"
#include "tests/harness/session.h"
#include "tests/login_services.h"

namespace wordview::e2e {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// `text` as a JSON string literal.
std::string Json(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The JSON string value that follows `"key":` in `message`, unescaped as far as the tests
// need (\n, \", \\, \uXXXX below 0x80 and otherwise kept as is); nothing when absent.
std::optional<std::string> StringField(const std::string& message, const std::string& key) {
  std::size_t at = message.find("\"" + key + "\":\"");
  if (at == std::string::npos) return std::nullopt;
  std::string value;
  for (std::size_t i = at + key.size() + 4; i < message.size(); ++i) {
    char c = message[i];
    if (c == '"') return value;
    if (c != '\\' || i + 1 >= message.size()) {
      value += c;
      continue;
    }
    char escaped = message[++i];
    if (escaped == 'n') {
      value += '\n';
    } else if (escaped == 'u' && i + 4 < message.size()) {
      int code = std::stoi(message.substr(i + 1, 4), nullptr, 16);
      value += code < 0x80 ? static_cast<char>(code) : '?';
      i += 4;
    } else {
      value += escaped;
    }
  }
  return std::nullopt;
}

std::string Base64Decoded(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string bytes;
  int bits = 0;
  int buffer = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) continue;
    buffer = (buffer << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return bytes;
}

// Headless Chromium with its DevTools protocol on a pipe (fd 3 in, fd 4 out, messages ended
// by a NUL byte), kept off every network but the loopback.
class HeadlessChromium {
 public:
  explicit HeadlessChromium(const fs::path& profile) {
    int toBrowser[2];
    int fromBrowser[2];
    if (pipe2(toBrowser, O_CLOEXEC) != 0 || pipe2(fromBrowser, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Moved out of the way first, so that neither end lands on the other's number.
      int in = fcntl(toBrowser[0], F_DUPFD, 10);
      int out = fcntl(fromBrowser[1], F_DUPFD, 10);
      dup2(in, 3);
      dup2(out, 4);
      int none = open("/dev/null", O_RDWR);
      dup2(none, STDIN_FILENO);
      dup2(none, STDOUT_FILENO);
      dup2(none, STDERR_FILENO);
      setsid();
      const std::string profileFlag = "--user-data-dir=" + profile.string();
      execl("/usr/bin/chromium", "chromium", "--headless=new", "--no-sandbox", "--disable-gpu",
            "--remote-debugging-pipe", profileFlag.c_str(), "--window-size=1400,1000",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-pings", "--disable-default-apps", "--disable-domain-reliability",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "about:blank",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toBrowser[0]);
    close(fromBrowser[1]);
    in_ = toBrowser[1];
    out_ = fromBrowser[0];
  }
  ~HeadlessChromium() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  HeadlessChromium(const HeadlessChromium&) = delete;
  HeadlessChromium& operator=(const HeadlessChromium&) = delete;

  // Sends a command (to the page's session when `session` is set) and returns the answer
  // carrying its id, or "" when none comes within `timeout`.
  std::string Call(const std::string& method, const std::string& params,
                   const std::string& session = "",
                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    int id = ++lastId_;
    std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":" + Json(method) +
                          ",\"params\":" + params +
                          (session.empty() ? "" : ",\"sessionId\":" + Json(session)) + "}";
    message += '\0';
    if (write(in_, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
      return "";
    }
    const std::string mark = "{\"id\":" + std::to_string(id) + ",";
    auto deadline = SteadyClock::now() + timeout;
    while (SteadyClock::now() < deadline) {
      for (std::size_t end; (end = buffer_.find('\0')) != std::string::npos;) {
        std::string answer = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (answer.starts_with(mark)) return answer;
      }
      pollfd entry{out_, POLLIN, 0};
      if (poll(&entry, 1, 100) <= 0) continue;
      char chunk[65536];
      ssize_t got = read(out_, chunk, sizeof chunk);
      if (got <= 0) return "";
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
    return "";
  }

  bool started() const { return pid_ > 0 && in_ >= 0; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int lastId_ = 0;
  std::string buffer_;
};

// `text` with each character beyond ASCII (a line-drawing glyph, a UTF-8 sequence or the
// '?' a JSON escape left) as one '?', and without the spaces at its end: a row as both
// terminals can be compared, whatever glyphs each draws the box lines with.
std::string PlainRow(const std::string& text) {
  std::string plain;
  for (unsigned char c : text) {
    if (c < 0x80) {
      plain += static_cast<char>(c);
    } else if (c >= 0xC0) {
      plain += '?';
    }
  }
  plain.erase(plain.find_last_not_of(' ') + 1);
  return plain;
}

// The rows of the terminal the page shows (shellinabox draws each row of its screen, or of
// its alternate screen, as one element of the page), each as PlainRow makes it.
std::vector<std::string> PageRows(HeadlessChromium& browser, const std::string& session) {
  const std::string expression =
      "(() => { const shown = ['alt_console', 'console'].map(id => document.getElementById(id))"
      ".find(e => e && getComputedStyle(e).display != 'none');"
      " return shown ? [...shown.children].map(row => row.innerText).join('\\n') : ''; })()";
  std::string answer =
      browser.Call("Runtime.evaluate", "{\"expression\":" + Json(expression) + "}", session);
  std::vector<std::string> rows;
  std::string text = StringField(answer, "value").value_or("");
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    rows.push_back(PlainRow(text.substr(start, end - start)));
    start = end + 1;
  }
  return rows;
}

// Where the page differs from what `reference` shows (a terminal emulator running the same
// package beside it, 80 x 25): one line for each row that differs, the rows below the 25th
// and the columns right of the 80th of the larger web terminal expected blank. Empty when
// the page shows the same.
std::string Differences(const std::vector<std::string>& page, const Session& reference) {
  std::string differences;
  for (int row = 1; row <= std::max<int>(static_cast<int>(page.size()), reference.rows()); ++row) {
    std::string expected = row <= reference.rows() ? PlainRow(reference.RowText(row)) : "";
    std::string shown = row <= static_cast<int>(page.size()) ? page[row - 1] : "";
    if (shown != expected) {
      differences +=
          "row " + std::to_string(row) + " shows '" + shown + "', not '" + expected + "'\n";
    }
  }
  return differences;
}

// Waits until the page shows what `reference` shows; the differences left when the
// deadline passes first.
std::string WaitUntilPageShowsTheSame(HeadlessChromium& browser, const std::string& session,
                                      const Session& reference, std::chrono::milliseconds timeout) {
  auto deadline = SteadyClock::now() + timeout;
  std::string differences;
  do {
    differences = Differences(PageRows(browser, session), reference);
    if (differences.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (SteadyClock::now() < deadline);
  return differences;
}

TEST(BrowserLoginTest, TheWebTerminalShowsEachScreenAsATerminalDoes) {
  if (geteuid() != 0) GTEST_SKIP() << "shellinaboxd needs root to run a session as the user";
  if (access("/usr/bin/shellinaboxd", X_OK) != 0 || access("/usr/bin/chromium", X_OK) != 0) {
    GTEST_SKIP() << "shellinabox or chromium is not installed";
  }
  LoginHost host;
  const fs::path& here = host.here();
  const fs::path& dataDirs = host.dataDirs();
  const TestUser& user = host.user();
  ASSERT_TRUE(user.made()) << "useradd could not make the test's user";
  const int port = FreeLoopbackPort();
  // The recipe's service, with the test's own data folder for the package.
  const std::string command = "/usr/bin/env XDG_DATA_DIRS=" + dataDirs.string() +
                              " HOME=" + user.home().string() +
                              " " WORDVIEW_BINARY " --package demo";
  Daemon shellinabox(
      "/usr/bin/shellinaboxd",
      {"--disable-ssl", "--localhost-only", "--no-beep", "--port", std::to_string(port),
       "--service", "/:" + user.name() + ":nogroup:" + user.home().string() + ":" + command},
      here / "shellinabox.log");
  ASSERT_TRUE(shellinabox.WaitForPort(port, 10s)) << ReadProcessFile(here / "shellinabox.log");

  HeadlessChromium browser(here / "profile");
  ASSERT_TRUE(browser.started());
  std::string target = browser.Call("Target.createTarget",
                                    "{\"url\":\"http://127.0.0.1:" + std::to_string(port) + "/\"}");
  std::optional<std::string> targetId = StringField(target, "targetId");
  ASSERT_TRUE(targetId) << "no page: " << target;
  std::string attached = browser.Call("Target.attachToTarget",
                                      "{\"targetId\":" + Json(*targetId) + ",\"flatten\":true}");
  std::optional<std::string> session = StringField(attached, "sessionId");
  ASSERT_TRUE(session) << attached;

  // The same package in a terminal emulator beside the browser, on a block and printer file
  // of its own: what the page must show at each step.
  const fs::path alone = here / "reference";
  fs::create_directories(alone);
  fs::copy_file(dataDirs / "wordview/packages/demo/HANDOFF.BIN", alone / "HANDOFF.BIN");
  Session reference(WORDVIEW_BINARY,
                    {"--package", "demo", "--handoff", (alone / "HANDOFF.BIN").string(),
                     "--printer", "file:" + (alone / "PRINTER.PRN").string()},
                    alone.string(),
                    {"TERM=xterm", "LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=" + alone.string(),
                     "XDG_DATA_DIRS=" + dataDirs.string()});
  const DemoMessages messages = LoadDemoMessages();
  ASSERT_TRUE(reference.WaitForText(messages[16], 15s)) << reference.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(reference, 5s));
  // Every row of the menu as the emulator shows it, nothing of a sequence the web terminal
  // does not know printed beside the prompt.
  std::string differences = WaitUntilPageShowsTheSame(browser, *session, reference, 20s);
  ASSERT_EQ(differences, "") << "the menu:\n" << reference.ScreenText();

  // The menu key, as the browser types it into the page.
  for (const char* type : {"keyDown", "char", "keyUp"}) {
    std::string params = std::string("{\"type\":\"") + type + "\",\"text\":\"2\",\"key\":\"2\"}";
    if (std::string_view(type) != "char") {
      params = std::string("{\"type\":\"") + type +
               "\",\"key\":\"2\",\"code\":\"Digit2\",\"windowsVirtualKeyCode\":50}";
    }
    browser.Call("Input.dispatchKeyEvent", params, *session);
  }
  reference.Send("2");
  ASSERT_TRUE(reference.WaitForText(messages[2], 15s)) << reference.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(reference, 5s));
  ASSERT_NE(reference.ScreenText().find("@ SIGN"), std::string::npos) << reference.ScreenText();
  // The glossary's first page, with nothing of the menu left on it.
  differences = WaitUntilPageShowsTheSame(browser, *session, reference, 20s);
  EXPECT_EQ(differences, "") << "the first page:\n" << reference.ScreenText();

  std::string shot = browser.Call("Page.captureScreenshot", "{\"format\":\"png\"}", *session);
  std::optional<std::string> png = StringField(shot, "data");
  ASSERT_TRUE(png) << "no screenshot";
  const fs::path kept = fs::path(WORDVIEW_BUILD_DIR) / "browser-login.png";
  std::ofstream(kept, std::ios::binary) << Base64Decoded(*png);
  EXPECT_EQ(ReadProcessFile(kept).substr(1, 3), "PNG") << kept;
}

}  // namespace
}  // namespace wordview::e2e
