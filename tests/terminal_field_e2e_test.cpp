// wordview in the terminals and over the links people really have: keys split by the pauses
// of a slow link, a terminal smaller than the screen, and a flood of pasted input, each at
// the menus of the demo package.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr int kMainMenuTitle = 36;
constexpr int kMainMenuInvalidChoice = 37;
constexpr int kFarewell = 10;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A key written in two parts, as a slow link splits it.
struct SplitKey {
  const char* name;
  std::string before;
  std::string after;
};

// Writes `before`, waits `pause`, then writes `after`. Where `fromItsRead`, the pause runs
// from the moment wordview has taken the first part and waits for the rest, so that wordview
// sees the parts at least that far apart. Returns how far apart this process got them out,
// from the first write to the end of the second: more than the pause where other work on
// the machine held it up.
milliseconds SendSplit(Session& s, const std::string& before, milliseconds pause,
                       const std::string& after, bool fromItsRead = false) {
  const Clock::time_point start = Clock::now();
  s.Send(before);
  if (fromItsRead) WaitUntilWaitingForTheRest(s);
  s.Pause(pause);
  s.Send(after);
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

class FieldTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> Start(int rows = 25, const std::string& term = "xterm-256color",
                                 const std::string& lang = "C.UTF-8") {
    demo_.WriteHandOff(HandOffBlock(2, 0, 1));
    std::vector<std::string> args = {"--sibling", demo_.WriteSibling()};
    std::vector<std::string> environment = TerminalEnvironment(true);
    for (std::string& variable : environment) {
      if (variable.starts_with("TERM=")) variable = "TERM=" + term;
      if (variable.starts_with("LANG=")) variable = "LANG=" + lang;
    }
    return std::make_unique<Session>(WORDVIEW_BINARY, args, demo_.path(), environment, rows, 80);
  }

  // Starts wordview and goes to the main menu (item 4 of the first menu).
  std::unique_ptr<Session> StartAtTheMainMenu() {
    auto s = Start();
    EXPECT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[16]); }, "4"))
        << s->ScreenText();
    EXPECT_TRUE(s->WaitForText(messages_[kMainMenuTitle])) << s->ScreenText();
    EXPECT_TRUE(WaitUntilReadingKey(*s));
    return s;
  }

  // Ends wordview with main menu item 5, as a check that it still sits in the main menu.
  void QuitFromTheMainMenu(Session& s) {
    ASSERT_TRUE(WaitUntilReadingKey(s));
    s.Send("5");
    ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_TRUE(s.RowText(1).starts_with(messages_[kFarewell])) << s.ScreenText();
  }

  // Waits for the main menu's answer to a key that is none of its items, on the last row.
  bool AnswersNoSuchItem(Session& s) {
    return s.WaitFor(
        [&] { return s.RowText(25).find(messages_[kMainMenuInvalidChoice]) != std::string::npos; });
  }

  // Where wordview was got to for a split key: the session (none when it could not be), and
  // the latest moment the key may start there for the run to show the case, where wordview
  // moves on by itself.
  struct Reached {
    std::unique_ptr<Session> session;
    Clock::time_point sendBy = Clock::time_point::max();
  };

  // Gets wordview to a key read with `reach` and sends `key` there split by `pause`, its parts
  // meant to go out less than `most` apart, as wordview times them. The link's pause is the
  // case's own: where other work on the machine held this test up past `most` or past the
  // moment to send, the run shows nothing of the case, and wordview is started again (ten
  // runs at the most), its sibling not run yet. The run that sent the key as meant, or nothing.
  std::unique_ptr<Session> SendSplitInTime(const std::function<Reached()>& reach,
                                           const SplitKey& key, milliseconds pause,
                                           milliseconds most, bool fromItsRead = false) {
    for (int run = 1; run <= 10; ++run) {
      demo_.ForgetSibling();
      Reached at = reach();
      if (at.session == nullptr) return nullptr;
      const Clock::time_point sending = Clock::now();
      milliseconds apart = SendSplit(*at.session, key.before, pause, key.after, fromItsRead);
      if (sending < at.sendBy && apart < most) return std::move(at.session);
      std::printf(
          "%s, run %d: the parts went out %lld ms apart (less than %lld ms meant), %s; "
          "again\n",
          key.name, run, static_cast<long long>(apart.count()),
          static_cast<long long>(most.count()), sending < at.sendBy ? "in time" : "too late");
    }
    ADD_FAILURE() << key.name << ": the machine never let the parts go out as meant";
    return nullptr;
  }

  DemoCopy demo_;
  DemoMessages messages_ = LoadDemoMessages();
};

TEST_F(FieldTest, AKeySplitByASlowLinkIsOnlyItsOwnKey) {
  // Their tails would choose main menu items: "5~" and "5C" item 5 (quit), "[1;5C" item 1.
  const SplitKey cases[] = {
      {"F5 split inside", "\x1b[1", "5~"},
      {"F5 split after its ESC", "\x1b", "[15~"},
      {"Ctrl+Right split inside", "\x1b[1;", "5C"},
      {"Ctrl+Right split after its ESC", "\x1b", "[1;5C"},
  };
  for (const SplitKey& c : cases) {
    SCOPED_TRACE(c.name);
    // Within wordview's half second between the bytes of a key, with the rest left to the
    // terminal.
    auto s = SendSplitInTime([&] { return Reached{StartAtTheMainMenu()}; }, c, 200ms, 400ms);
    ASSERT_NE(s, nullptr);
    // The one key (F5, Ctrl+Right, or the Escape before a dropped tail) is no menu item.
    ASSERT_TRUE(AnswersNoSuchItem(*s)) << s->ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(*s));
    EXPECT_FALSE(s->exited());
    EXPECT_FALSE(demo_.SiblingSaw().has_value()) << "a tail chose an item";
    EXPECT_TRUE(s->WaitForText(messages_[kMainMenuTitle])) << s->ScreenText();
    QuitFromTheMainMenu(*s);
  }
}

TEST_F(FieldTest, AKeySplitPastThePauseIsDroppedWithItsRest) {
  // Their tails, taken as keys, would quit ("5~", "5C": item 5).
  const SplitKey cases[] = {
      {"F5 split inside", "\x1b[1", "5~"},
      {"Ctrl+Right split inside", "\x1b[1;", "5C"},
  };
  for (const SplitKey& c : cases) {
    SCOPED_TRACE(c.name);
    // Past the half second as wordview sees it, and within the half second after it, in
    // which the rest of a dropped key is dropped too.
    auto s = SendSplitInTime([&] { return Reached{StartAtTheMainMenu()}; }, c, 600ms, 900ms, true);
    ASSERT_NE(s, nullptr);
    // Still at the main menu: a key that is no item is answered there.
    ASSERT_TRUE(WaitUntilReadingKey(*s)) << s->ScreenText();
    s->Send("x");
    EXPECT_TRUE(AnswersNoSuchItem(*s)) << s->ScreenText();
    EXPECT_FALSE(s->RowText(1).starts_with(messages_[kFarewell])) << s->ScreenText();
    QuitFromTheMainMenu(*s);
  }
}

TEST_F(FieldTest, AKeySplitPastThePauseTurnsNoPageOfTheViewer) {
  // The first page of the whole glossary (item 2 of the first menu), at its key read.
  auto atTheFirstPage = [&]() -> Reached {
    auto s = Start();
    if (!SendWhenReady(
            *s, [&] { return s->WaitForText(messages_[16]); }, "2") ||
        !s->WaitFor([&] { return s->RowText(25).find(messages_[2]) != std::string::npos; }) ||
        !WaitUntilReadingKey(*s)) {
      ADD_FAILURE() << "the first page did not come: " << s->ScreenText();
      return {};
    }
    return {std::move(s)};
  };
  // The second page, as one key after the first page shows it.
  std::string secondPage;
  {
    auto s = std::move(atTheFirstPage().session);
    ASSERT_NE(s, nullptr);
    const std::string firstPage = s->ScreenText();
    s->Send(" ");
    ASSERT_TRUE(s->WaitFor([&] { return s->ScreenText() != firstPage; })) << s->ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(*s));
    secondPage = s->ScreenText();
  }
  // The same key after a key split past the pause, whose rest would be keys of the viewer.
  const SplitKey split = {"Ctrl+Right split inside", "\x1b[1;", "5C"};
  auto s = SendSplitInTime(atTheFirstPage, split, 600ms, 900ms, true);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(WaitUntilReadingKey(*s));
  s->Send(" ");
  EXPECT_TRUE(s->WaitFor([&] { return s->ScreenText() == secondPage; })) << s->ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(*s));
  EXPECT_EQ(s->ScreenText(), secondPage) << "the rest of a dropped key turned a page";
}

// An Escape that a terminal sends as the start of a key, with the rest 30 ms behind, is that
// key wherever keys are read, as at a menu: the field editor keeps what was typed, and
// nothing of it is left for the shell after the closing wait (which polls for keys). The
// rest must come within the short delay after which an Escape is a key of its own.
const SplitKey kUpJustBehind = {"Up, its rest 30 ms behind", "\x1b", "[A"};
constexpr milliseconds kJustBehind = 30ms;
constexpr milliseconds kWithinTheEscapeDelay = 60ms;

TEST_F(FieldTest, AnEscapeWithTheRestOfItsKeyJustBehindKeepsTheFieldsEntry) {
  // The entry field of the first menu's item 1, with "ab" typed.
  auto typed = [&]() -> Reached {
    auto s = Start();
    if (!SendWhenReady(
            *s, [&] { return s->WaitForText(messages_[16]); }, "1") ||
        !SendWhenReady(
            *s, [&] { return s->RowText(20).find(messages_[23]) != std::string::npos; }, "ab") ||
        !s->WaitFor([&] { return s->RowText(20).find(" ab") != std::string::npos; })) {
      ADD_FAILURE() << "the entry was not typed: " << s->ScreenText();
      return {};
    }
    return {std::move(s)};
  };
  auto s = SendSplitInTime(typed, kUpJustBehind, kJustBehind, kWithinTheEscapeDelay);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(WaitUntilReadingKey(*s));
  EXPECT_NE(s->RowText(20).find(" ab"), std::string::npos) << s->ScreenText();
  // An Escape alone starts the entry again.
  s->Send("\x1b");
  EXPECT_TRUE(s->WaitFor([&] { return s->RowText(20).find("ab") == std::string::npos; }))
      << s->ScreenText();
}

TEST_F(FieldTest, AnEscapeWithTheRestOfItsKeyJustBehindLeavesNothingForTheShell) {
  // A shell runs wordview, then reads the line typed after it, as a shell's prompt would. The
  // key starts in the closing wait after the farewell, 20 ms for each step of the delay
  // factor: 10 makes it 200 ms.
  demo_.WriteHandOff(HandOffBlock(2, 0, 10));
  constexpr milliseconds kClosingWait = 200ms;
  const std::string left = demo_.File("left-for-the-shell");
  pid_t program = 0;
  // Quit through the main menu, up to the farewell, the key due well within the closing wait.
  auto atTheFarewell = [&]() -> Reached {
    std::filesystem::remove(left);
    auto s = std::make_unique<Session>(
        "/bin/sh",
        std::vector<std::string>{"-c", "\"$0\"; IFS= read -r line; printf %s \"$line\" > \"$1\"",
                                 WORDVIEW_BINARY, left},
        demo_.path(), TerminalEnvironment(true));
    program = FindDescendant(*s, s->pid(), "wordview");
    if (program == 0) {
      ADD_FAILURE() << "wordview did not start: " << s->ScreenText();
      return {};
    }
    Clock::time_point quitting{};
    for (auto [title, item] : {std::pair{16, "4"}, std::pair{kMainMenuTitle, "5"}}) {
      if (!s->WaitForText(messages_[title]) || !WaitUntilReadingKey(*s, 5s, program)) {
        ADD_FAILURE() << "no menu " << title << ": " << s->ScreenText();
        return {};
      }
      quitting = Clock::now();
      s->Send(item);
    }
    std::optional<Clock::time_point> before = LastSeenNotYet(
        *s, [&] { return s->RowText(1).starts_with(messages_[kFarewell]); }, quitting, 10s);
    if (!before) {
      ADD_FAILURE() << "no farewell: " << s->ScreenText();
      return {};
    }
    return {std::move(s), *before + kClosingWait - kWithinTheEscapeDelay};
  };
  auto s = SendSplitInTime(atTheFarewell, kUpJustBehind, kJustBehind, kWithinTheEscapeDelay);
  ASSERT_NE(s, nullptr);
  const std::string stat = "/proc/" + std::to_string(program) + "/stat";
  ASSERT_TRUE(s->WaitFor([&] { return ReadProcessFile(stat).empty(); }, 10s));
  s->Send("\n");
  ASSERT_TRUE(s->WaitForExit(10s)) << s->ScreenText();
  EXPECT_EQ(ReadFileBytes(left), "") << "the rest of the key was left for the shell";
}

TEST_F(FieldTest, CtrlCAtTheSizeNoticeEndsWithTheTerminalRestored) {
  struct Case {
    const char* name;
    bool smallFromTheStart;
    std::uint8_t requestByteAfter;  // StartUp takes the request out of the block
    const char* term;
    const char* lang;
  };
  // vt100's description has no way to hide the cursor, nor to show it again. In the C locale
  // the menu's last box piece leaves the line-drawing set on, where letters are line pieces.
  const Case cases[] = {{"too small from the start", true, 2, "xterm-256color", "C.UTF-8"},
                        {"made too small at a menu", false, 0, "xterm-256color", "C.UTF-8"},
                        {"too small from the start, TERM=vt100", true, 2, "vt100", "C.UTF-8"},
                        {"made too small at a menu, LANG=C", false, 0, "xterm-256color", "C"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 24 rows show a view of the screen; 23 are too few.
    auto s = Start(c.smallFromTheStart ? 23 : 25, c.term, c.lang);
    if (!c.smallFromTheStart) {
      ASSERT_TRUE(s->WaitForText(messages_[16])) << s->ScreenText();
      s->Resize(23, 80);
    }
    ASSERT_TRUE(s->WaitFor([&] {
      std::string screen = s->ScreenText();
      return screen.find("80 x 24") != std::string::npos &&
             screen.find("Ctrl+C") != std::string::npos;
    })) << s->ScreenText();
    // Asked once to grow to 80 x 25 (the emulator here cannot, and ignores it).
    const std::string grow = "\x1b[8;25;80t";
    std::size_t at = s->output().find(grow);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(s->output().find(grow, at + 1), std::string::npos);

    ASSERT_TRUE(WaitUntilReadingKey(*s));
    s->Send("q\x1b\x04");  // no other key ends it
    s->Pause(100ms);
    EXPECT_FALSE(s->exited());
    s->Send("\x03");
    ASSERT_TRUE(s->WaitForExit()) << s->ScreenText();
    EXPECT_EQ(s->ExitCode(), 130);
    EXPECT_TRUE(SameSettings(s->CurrentSettings(), s->initialSettings()));
    EXPECT_TRUE(s->Cursor().visible);
    EXPECT_EQ(s->UnreadInput(), 0);
    auto expected = HandOffBlock(2, 0, 1);
    expected[0] = c.requestByteAfter;
    EXPECT_EQ(demo_.ReadHandOff(), expected);
    EXPECT_FALSE(demo_.SiblingSaw().has_value());
  }
}

TEST_F(FieldTest, AFloodOfInputKeepsMemoryBoundedAndTheNextKeyIsTakenAtOnce) {
  using SteadyClock = std::chrono::steady_clock;
  auto s = StartAtTheMainMenu();
  long residentBefore = s->MemoryKb("VmRSS");
  ASSERT_GT(residentBefore, 0);

  // 8 MB pasted at the menu: letters and spaces, none of them a menu item.
  const std::string line = "the quick brown fox jumps over the lazy dog ";
  std::string flood;
  while (flood.size() < 8u << 20) flood += line;
  auto floodStart = SteadyClock::now();
  s->Send(flood);
  ASSERT_TRUE(s->WaitFor([&] { return s->UnreadInput() == 0; }, 10s)) << "the flood was not taken";
  ASSERT_TRUE(WaitUntilReadingKey(*s, 10s));
  auto floodTaken = SteadyClock::now();
  long peak = s->MemoryKb("VmHWM");
  long residentAfter = s->MemoryKb("VmRSS");
  EXPECT_FALSE(s->exited());
  // Storing the flood would take more than its 8 MB.
  EXPECT_LT(peak - residentBefore, 2048) << "kB grown by the flood";

  // The last bytes can still be on their way through the pseudo-terminal when it looks
  // drained; a key sent then is typed ahead of the read and rightly dropped with the flood.
  // The one after it must be taken.
  auto keySent = SteadyClock::now();
  for (int attempt = 0; attempt < 2 && !s->exited(); ++attempt) {
    ASSERT_TRUE(WaitUntilReadingKey(*s));
    keySent = SteadyClock::now();
    s->Send("5");
    s->WaitForExit(2s);
  }
  ASSERT_TRUE(s->exited()) << s->ScreenText();
  auto keyTaken = SteadyClock::now();
  EXPECT_EQ(s->ExitCode(), 0);
  EXPECT_TRUE(s->RowText(1).starts_with(messages_[kFarewell])) << s->ScreenText();
  auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  std::printf(
      "flood of %zu bytes taken in %lld ms; VmRSS %ld kB before, %ld kB after, "
      "VmHWM %ld kB; the next key ended the program in %lld ms\n",
      flood.size(), static_cast<long long>(ms(floodTaken - floodStart)), residentBefore,
      residentAfter, peak, static_cast<long long>(ms(keyTaken - keySent)));
}

}  // namespace
}  // namespace wordview::e2e
