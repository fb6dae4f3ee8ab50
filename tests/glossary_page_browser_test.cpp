// The web page `wordview-data export --format html` writes, loaded in a real browser: Debian's
// Chromium without a screen, driven through its DevTools protocol over a pipe. The test checks
// the page as the browser renders it (every word there, the collection's colours, the search
// box filtering to the entries that hold what is typed, everything readable with scripts off)
// and keeps a screenshot of it beside its output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "tools/code_page_text.h"
#include "tools/exchange_command.h"
#include "tools/exchange_entries.h"
#include "tools/text_matcher.h"

namespace wordview {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kChromium = "/usr/bin/chromium";
const std::string kSource = WORDVIEW_SOURCE_DIR;

// Runs a program with its arguments and waits for it; its exit status.
int RunProgram(const std::vector<std::string>& args) {
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DecodeBase64(const std::string& text) {
  std::string out;
  int bits = 0, value = 0;
  for (char c : text) {
    int digit = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
    if (digit < 0) continue;
    value = (value << 6) | digit;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// A headless Chromium of its own (a fresh profile in a temporary directory), spoken to over
// the DevTools pipe: messages of JSON, each ended by a zero byte, on its descriptors 3 and 4.
class Browser {
 public:
  explicit Browser(const std::string& profile) {
    int commands[2], replies[2];
    if (pipe(commands) != 0 || pipe(replies) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(commands[0], 3);
      dup2(replies[1], 4);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      for (int fd = 5; fd < 256; ++fd) close(fd);
      std::vector<std::string> args = {kChromium,
                                       "--headless",
                                       "--remote-debugging-pipe",
                                       "--disable-gpu",
                                       "--no-first-run",
                                       "--no-default-browser-check",
                                       "--hide-scrollbars",
                                       "--window-size=1000,760",
                                       "--user-data-dir=" + profile};
      // Chromium's sandbox refuses to run as root; only then is it turned off.
      if (geteuid() == 0) args.push_back("--no-sandbox");
      args.push_back("about:blank");
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(kChromium, argv.data());
      _exit(127);
    }
    close(commands[0]);
    close(replies[1]);
    to_ = commands[1];
    from_ = replies[0];
  }

  ~Browser() {
    if (pid_ > 0) {
      Send("Browser.close", Json::object());
      close(to_);
      close(from_);
      // A browser that does not go within seconds is ended.
      for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(100000);
      if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }

  bool started() const { return pid_ > 0; }

  // Sends one command (to the page's session once attached) and waits for its answer; the
  // answer's "result", or an object with "error" when the browser refused or did not answer.
  Json Call(const std::string& method, const Json& params) {
    int id = Send(method, params);
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      Json message = Receive(deadline);
      if (message.is_null()) break;
      if (message.value("id", -1) != id) continue;
      if (message.contains("error")) return Json{{"error", message["error"]}};
      return message["result"];
    }
    return Json{{"error", "no answer to " + method}};
  }

  // Opens `url` in a page of its own, which the following calls speak to.
  bool Open(const std::string& url, bool scripts) {
    Json target = Call("Target.createTarget", {{"url", "about:blank"}});
    if (!target.contains("targetId")) return false;
    Json attached =
        Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
    if (!attached.contains("sessionId")) return false;
    session_ = attached["sessionId"];
    if (!scripts) Call("Emulation.setScriptExecutionDisabled", {{"value", true}});
    Call("Page.navigate", {{"url", url}});
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      if (Evaluate("document.readyState === 'complete' && location.href === " + Json(url).dump()) ==
          true) {
        return true;
      }
      usleep(50000);
    }
    return false;
  }

  // The value of a script expression in the page.
  Json Evaluate(const std::string& expression) {
    Json result = Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
    if (result.contains("error") || !result.contains("result")) return nullptr;
    return result["result"].value("value", Json());
  }

 private:
  int Send(const std::string& method, const Json& params) {
    Json message = {{"id", ++lastId_}, {"method", method}, {"params", params}};
    if (!session_.empty()) message["sessionId"] = session_;
    std::string bytes = message.dump();
    bytes += '\0';
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t put = write(to_, bytes.data() + done, bytes.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    return lastId_;
  }

  Json Receive(Clock::time_point deadline) {
    for (;;) {
      if (std::size_t end = buffer_.find('\0'); end != std::string::npos) {
        Json message = Json::parse(buffer_.substr(0, end), nullptr, false);
        buffer_.erase(0, end + 1);
        return message;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return nullptr;
      pollfd ready{from_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return nullptr;
      char chunk[65536];
      ssize_t got = read(from_, chunk, sizeof chunk);
      if (got <= 0) return nullptr;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  int lastId_ = 0;
  std::string session_;
  std::string buffer_;
};

// The words and texts of the demo package in code page 850, as the page should show them.
tools::ExchangeCollection DemoCollection(const CodePage& page) {
  std::string failure;
  std::optional<tools::DumpedCollection> dumped =
      tools::ReadPackageCollection(kSource + "/examples/demo-850", 'D', failure);
  EXPECT_TRUE(dumped) << failure;
  return dumped ? tools::ToExchange(dumped->source, page) : tools::ExchangeCollection();
}

std::set<std::string> Strings(const Json& array) {
  std::set<std::string> strings;
  if (array.is_array()) {
    for (const Json& item : array) strings.insert(item.get<std::string>());
  }
  return strings;
}

constexpr const char* kShownWords =
    "JSON.stringify(Array.from(document.querySelectorAll('main > section'))"
    ".filter(s => s.offsetParent !== null).map(s => s.querySelector('h2').textContent))";

TEST(GlossaryPageBrowserTest, ShowsEveryEntryAndFiltersAsOneTypes) {
  if (access(kChromium, X_OK) != 0) GTEST_SKIP() << "no " << kChromium << " on this machine";
  TempDir dir;
  const std::string page = dir.File("glossary.html");
  ASSERT_EQ(RunProgram({WORDVIEW_DATA_BINARY, "export", "--code-page", "850", "--output", page,
                        kSource + "/examples/demo-850"}),
            0);
  std::string error;
  std::optional<CodePage> codePage = CodePage::Load(850, error);
  ASSERT_TRUE(codePage) << error;
  const tools::ExchangeCollection collection = DemoCollection(*codePage);
  ASSERT_FALSE(collection.entries.empty());

  Browser browser(dir.File("profile"));
  ASSERT_TRUE(browser.started());
  ASSERT_TRUE(browser.Open("file://" + page, true)) << "the page did not load";

  // Every word, and every line of every entry, as the browser renders the page.
  const std::string rendered = browser.Evaluate("document.body.innerText").get<std::string>();
  std::set<std::string> words;
  for (const tools::ExchangeEntry& entry : collection.entries) {
    words.insert(entry.word);
    EXPECT_NE(rendered.find(entry.word), std::string::npos) << entry.word;
    for (const std::string& line : entry.lines) {
      EXPECT_NE(rendered.find(line), std::string::npos) << entry.word << ": " << line;
    }
  }
  EXPECT_EQ(Strings(Json::parse(browser.Evaluate(kShownWords).get<std::string>())), words);
  // The collection D screen's colours: bright white on blue, the word line yellow on red.
  EXPECT_EQ(browser.Evaluate("getComputedStyle(document.body).backgroundColor"), "rgb(0, 0, 170)");
  EXPECT_EQ(browser.Evaluate("getComputedStyle(document.querySelector('main h2')).color"),
            "rgb(255, 255, 85)");
  EXPECT_EQ(browser.Evaluate("document.querySelector('#entry-1').id"), "entry-1");
  EXPECT_EQ(browser.Evaluate("document.title"), "À table ! Glossaire de la cuisine française");

  // Typing into the search box leaves the entries that hold the typed text, folded as the
  // data tools' own search folds it.
  ASSERT_EQ(browser.Evaluate("document.getElementById('search').offsetParent !== null"), true);
  for (const char* typed : {"creme", "PÂTE", "zzz"}) {
    browser.Evaluate(
        "var box = document.getElementById('search'); box.value = ''; "
        "box.dispatchEvent(new Event('input')); box.focus(); true");
    browser.Call("Input.insertText", {{"text", typed}});
    std::optional<tools::TextMatcher> matcher =
        tools::TextMatcher::Make(typed, *codePage, false, error);
    ASSERT_TRUE(matcher) << error;
    std::set<std::string> holding;
    for (const tools::ExchangeEntry& entry : collection.entries) {
      bool holds = matcher->Matches(tools::Utf8ToCodePage(entry.word, *codePage).bytes);
      for (const std::string& line : entry.lines) {
        holds = holds || matcher->Matches(tools::Utf8ToCodePage(line, *codePage).bytes);
      }
      if (holds) holding.insert(entry.word);
    }
    EXPECT_EQ(Strings(Json::parse(browser.Evaluate(kShownWords).get<std::string>())), holding)
        << typed;
  }
  // The screenshot, of the page filtered to "creme", beside the test's output.
  browser.Evaluate(
      "var box = document.getElementById('search'); box.value = 'creme'; "
      "box.dispatchEvent(new Event('input')); true");
  Json shot = browser.Call("Page.captureScreenshot", {{"format", "png"}});
  ASSERT_TRUE(shot.contains("data")) << shot.dump();
  std::ofstream(WORDVIEW_TEST_OUTPUT_DIR "/glossary_page.png", std::ios::binary)
      << DecodeBase64(shot["data"].get<std::string>());
  EXPECT_TRUE(fs::file_size(WORDVIEW_TEST_OUTPUT_DIR "/glossary_page.png") > 1000);

  // With scripts off every entry reads and the search box, which would do nothing, is hidden.
  ASSERT_TRUE(browser.Open("file://" + page, false));
  EXPECT_EQ(browser.Evaluate("document.getElementById('search').offsetParent === null"), true);
  EXPECT_EQ(Strings(Json::parse(browser.Evaluate(kShownWords).get<std::string>())), words);
}

}  // namespace
}  // namespace wordview
