// wordview in the terminals and over the links people really have: keys split by the pauses
// of a slow link, a terminal smaller than the screen, and a flood of pasted input, each at
// the menus of the demo package.
#include <chrono>
#include <cstdio>
#include <memory>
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

// A key written in two parts, as a slow link splits it.
struct SplitKey {
  const char* name;
  std::string before;
  std::string after;
};

// Writes `before`, waits `pause`, then writes `after`.
void SendSplit(Session& s, const std::string& before, std::chrono::milliseconds pause,
               const std::string& after) {
  s.Send(before);
  s.Pause(pause);
  s.Send(after);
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
    auto s = StartAtTheMainMenu();
    SendSplit(*s, c.before, 200ms, c.after);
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
    auto s = StartAtTheMainMenu();
    SendSplit(*s, c.before, 600ms, c.after);
    // Still at the main menu: a key that is no item is answered there.
    ASSERT_TRUE(WaitUntilReadingKey(*s)) << s->ScreenText();
    s->Send("x");
    EXPECT_TRUE(AnswersNoSuchItem(*s)) << s->ScreenText();
    EXPECT_FALSE(s->RowText(1).starts_with(messages_[kFarewell])) << s->ScreenText();
    QuitFromTheMainMenu(*s);
  }
}

TEST_F(FieldTest, AKeySplitPastThePauseTurnsNoPageOfTheViewer) {
  // The second page of the whole glossary, as one key after the first page shows it; then
  // the same with a key split past the pause before that key.
  std::string secondPage;
  for (bool split : {false, true}) {
    SCOPED_TRACE(split ? "a split key first" : "one key");
    auto s = Start();
    ASSERT_TRUE(SendWhenReady(
        *s, [&] { return s->WaitForText(messages_[16]); }, "2"))
        << s->ScreenText();
    ASSERT_TRUE(s->WaitFor([&] { return s->RowText(25).find(messages_[2]) != std::string::npos; }))
        << s->ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(*s));
    if (split) {
      SendSplit(*s, "\x1b[1;", 600ms, "5C");
      ASSERT_TRUE(WaitUntilReadingKey(*s));
    }
    const std::string firstPage = s->ScreenText();
    s->Send(" ");
    if (!split) {
      ASSERT_TRUE(s->WaitFor([&] { return s->ScreenText() != firstPage; })) << s->ScreenText();
      ASSERT_TRUE(WaitUntilReadingKey(*s));
      secondPage = s->ScreenText();
    } else {
      EXPECT_TRUE(s->WaitFor([&] { return s->ScreenText() == secondPage; })) << s->ScreenText();
      ASSERT_TRUE(WaitUntilReadingKey(*s));
      EXPECT_EQ(s->ScreenText(), secondPage) << "the rest of a dropped key turned a page";
    }
  }
}

// An Escape that a terminal sends as the start of a key, with the rest 30 ms behind, is that
// key wherever keys are read, as at a menu: the field editor keeps what was typed, and
// nothing of it is left for the shell after the closing wait (which polls for keys).
TEST_F(FieldTest, AnEscapeWithTheRestOfItsKeyJustBehindKeepsTheFieldsEntry) {
  auto s = Start();
  ASSERT_TRUE(SendWhenReady(
      *s, [&] { return s->WaitForText(messages_[16]); }, "1"))
      << s->ScreenText();
  ASSERT_TRUE(SendWhenReady(
      *s, [&] { return s->RowText(20).find(messages_[23]) != std::string::npos; }, "ab"))
      << s->ScreenText();
  ASSERT_TRUE(s->WaitFor([&] { return s->RowText(20).find(" ab") != std::string::npos; }))
      << s->ScreenText();
  SendSplit(*s, "\x1b", 30ms, "[A");
  ASSERT_TRUE(WaitUntilReadingKey(*s));
  EXPECT_NE(s->RowText(20).find(" ab"), std::string::npos) << s->ScreenText();
  // An Escape alone starts the entry again.
  s->Send("\x1b");
  EXPECT_TRUE(s->WaitFor([&] { return s->RowText(20).find("ab") == std::string::npos; }))
      << s->ScreenText();
}

TEST_F(FieldTest, AnEscapeWithTheRestOfItsKeyJustBehindLeavesNothingForTheShell) {
  // A shell runs wordview, then reads the line typed after it, as a shell's prompt would.
  demo_.WriteHandOff(HandOffBlock(2, 0, 1));
  const std::string left = demo_.File("left-for-the-shell");
  Session s(
      "/bin/sh",
      {"-c", "\"$0\"; IFS= read -r line; printf %s \"$line\" > \"$1\"", WORDVIEW_BINARY, left},
      demo_.path(), TerminalEnvironment(true));
  pid_t program = FindDescendant(s, s.pid(), "wordview");
  ASSERT_NE(program, 0);
  for (auto [title, item] : {std::pair{16, "4"}, std::pair{kMainMenuTitle, "5"}}) {
    ASSERT_TRUE(s.WaitForText(messages_[title])) << s.ScreenText();
    ASSERT_TRUE(WaitUntilReadingKey(s, 5s, program));
    s.Send(item);
  }
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(1).starts_with(messages_[kFarewell]); }))
      << s.ScreenText();
  SendSplit(s, "\x1b", 30ms, "[A");
  const std::string stat = "/proc/" + std::to_string(program) + "/stat";
  ASSERT_TRUE(s.WaitFor([&] { return ReadProcessFile(stat).empty(); }, 10s));
  s.Send("\n");
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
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
