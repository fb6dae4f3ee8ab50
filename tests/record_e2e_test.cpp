// A session recorded with --record, in a real terminal: the recording, replayed through a
// terminal emulator of its own, shows what the session showed, at a page of the viewer, after
// a resize and at the end; asciinema reads it; and a recording that cannot be written is
// refused before the screen is touched.

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "testing/terminal_emulator.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

// One event of a recording.
struct CastEvent {
  double time = 0;
  std::string kind;
  std::string data;
};

// The JSON string that starts at `at` (its opening quote), unescaped; `at` moves past it.
std::string JsonString(const std::string& line, std::size_t& at) {
  std::string text;
  for (++at; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] != '\\') {
      text += line[at];
      continue;
    }
    const char escaped = line[++at];
    switch (escaped) {
      case 'u':
        AppendUtf8(text, static_cast<char32_t>(std::stoul(line.substr(at + 1, 4), nullptr, 16)));
        at += 4;
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      default:
        text += escaped;
    }
  }
  ++at;
  return text;
}

// The events of a recording, after its header line.
std::vector<CastEvent> ReadCast(const std::string& path, std::string* header = nullptr) {
  std::ifstream in(path, std::ios::binary);
  std::vector<CastEvent> events;
  std::string line;
  if (!std::getline(in, line)) return events;
  if (header != nullptr) *header = line;
  while (std::getline(in, line)) {
    CastEvent event;
    event.time = std::stod(line.substr(1));
    std::size_t at = line.find('"');
    event.kind = JsonString(line, at);
    at = line.find('"', at);
    event.data = JsonString(line, at);
    events.push_back(event);
  }
  return events;
}

// The recording played through an emulator of 80 x 25 that follows its resizes.
class Replay {
 public:
  explicit Replay(const std::vector<CastEvent>& events) : terminal_(25, 80) {
    terminal_.EnableAlternateScreen();
    for (const CastEvent& event : events) {
      if (event.kind == "o") {
        terminal_.Take(event.data);
      } else if (event.kind == "r") {
        const auto x = event.data.find('x');
        columns_ = std::stoi(event.data.substr(0, x));
        rows_ = std::stoi(event.data.substr(x + 1));
        terminal_.Resize(rows_, columns_);
      }
    }
  }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // The glyph and the colours of a cell, as the session's emulator reports them.
  std::string Glyph(int row, int column) const {
    VTermScreenCell cell = terminal_.RawCell(row, column);
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(text, cell.chars[i]);
    }
    return text.empty() ? " " : text;
  }
  // The colour of a cell as 0xRRGGBB, or -1 for the terminal's own default colour.
  int Colour(int row, int column, bool foreground) const {
    VTermScreenCell cell = terminal_.RawCell(row, column);
    VTermColor colour = foreground ? cell.fg : cell.bg;
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
      return -1;
    }
    colour = terminal_.InRgb(colour);
    return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
  }

  std::pair<int, int> Cursor() const {
    const ScreenPosition position = terminal_.Cursor();
    return {position.row, position.column};
  }

 private:
  TerminalEmulator terminal_;
  int rows_ = 25;
  int columns_ = 80;
};

// Every cell of the session's screen against the replay's: the glyphs and, with `colours`,
// the backgrounds and the foregrounds of what shows.
void ExpectSameScreen(const Session& s, const Replay& replay, const std::string& where,
                      bool colours = true) {
  SCOPED_TRACE(where);
  ASSERT_EQ(replay.rows(), s.rows());
  ASSERT_EQ(replay.columns(), s.columns());
  int differences = 0;
  for (int row = 1; row <= s.rows(); ++row) {
    for (int column = 1; column <= s.columns(); ++column) {
      const CellView cell = s.Cell(row, column);
      const std::string glyph = cell.text.empty() ? " " : cell.text;
      auto packed = [](bool isDefault, Rgb rgb) {
        return isDefault ? -1 : rgb.red << 16 | rgb.green << 8 | rgb.blue;
      };
      const int background = packed(cell.defaultBackground, cell.background);
      const int foreground = packed(cell.defaultForeground, cell.foreground);
      const bool same =
          replay.Glyph(row, column) == glyph &&
          (!colours || (replay.Colour(row, column, false) == background &&
                        (glyph == " " || replay.Colour(row, column, true) == foreground)));
      if (!same && ++differences <= 5) {
        ADD_FAILURE() << "row " << row << " column " << column << ": the session shows '" << glyph
                      << "' in " << foreground << " on " << background << ", the replay '"
                      << replay.Glyph(row, column) << "' in " << replay.Colour(row, column, true)
                      << " on " << replay.Colour(row, column, false);
      }
    }
  }
  EXPECT_EQ(differences, 0) << s.ScreenText();
  EXPECT_EQ(replay.Cursor(), std::make_pair(s.Cursor().row, s.Cursor().column));
}

// Whether the screen shows a text, as a condition to wait for.
std::function<bool()> Shows(const Session& s, const std::string& text) {
  return [&s, text] { return s.ScreenText().find(text) != std::string::npos; };
}

class RecordTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> Start(const std::vector<std::string>& options) {
    demo_.WriteHandOff(HandOffBlock(0, 0, 1));
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--sibling", demo_.WriteSibling()});
    return std::make_unique<Session>(WORDVIEW_BINARY, args, demo_.path(),
                                     TerminalEnvironment(true));
  }
  DemoCopy demo_;
};

TEST_F(RecordTest, TheRecordingReplaysToTheScreensOfTheSession) {
  const std::string cast = demo_.File("session.cast");
  auto session = Start({"--record", cast});
  Session& s = *session;
  // A page of a range of words.
  ASSERT_TRUE(SendWhenReady(s, Shows(s, "Look up a range of words"), "1")) << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(s, Shows(s, "First word of the range"), "x")) << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(s, Shows(s, ":  x"), "\r")) << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(s, Shows(s, "Last word of the range"), "\r")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("End of the list")) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s));
  ExpectSameScreen(s, Replay(ReadCast(cast)), "a page of the viewer");

  // The main menu in a larger terminal.
  s.Send("\x05");
  ASSERT_TRUE(s.WaitForText("Go on to the next program")) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s));
  const std::size_t sentBefore = s.output().size();
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitFor([&] { return s.output().size() > sentBefore; })) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s));
  ExpectSameScreen(s, Replay(ReadCast(cast)), "the main menu after a resize");

  // Keys typed ahead of a read are dropped, and recorded as read all the same.
  s.Send("zzz");
  ASSERT_TRUE(s.WaitForText("Please press a digit from 1 to 5")) << s.ScreenText();
  ASSERT_TRUE(WaitUntilReadingKey(s));

  // Quitting, and the terminal given back.
  s.Send("5");
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  std::string header;
  const std::vector<CastEvent> events = ReadCast(cast, &header);
  // The shell's own screen again: its glyphs. The colour of the cells a resize added to it
  // while wordview drew on the other screen is the emulator's own choice.
  ExpectSameScreen(s, Replay(events), "the end", false);
  EXPECT_EQ(header.rfind("{\"version\": 2, \"width\": 80, \"height\": 25,", 0), 0u) << header;

  // Every key as the program read it, in order, and every byte the terminal got.
  std::vector<std::string> keys;
  std::string sent;
  double before = 0;
  for (const CastEvent& event : events) {
    if (event.kind == "i") keys.push_back(event.data);
    if (event.kind == "o") sent += event.data;
    EXPECT_GE(event.time, before);
    before = event.time;
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"1", "x", "Enter", "Enter", "Ctrl+E", "z", "z", "z", "5"}));
  EXPECT_EQ(sent, s.output());
}

TEST_F(RecordTest, AsciinemaReadsTheRecording) {
  if (std::system("asciinema --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "asciinema is not installed (the Makefile's set-up installs it)";
  }
  const std::string cast = demo_.File("session.cast");
  std::vector<std::string> environment = TerminalEnvironment(true);
  environment.push_back("WORDVIEW_RECORD=" + cast);
  demo_.WriteHandOff(HandOffBlock(0, 0, 1));
  Session s(WORDVIEW_BINARY, {"--sibling", demo_.WriteSibling()}, demo_.path(), environment);
  ASSERT_TRUE(SendWhenReady(s, Shows(s, "Look up a range of words"), "\x05")) << s.ScreenText();
  ASSERT_TRUE(SendWhenReady(s, Shows(s, "Quit to the shell"), "5")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();

  // asciinema reads its terminal's settings, so it runs in a terminal of its own.
  Session cat("/usr/bin/asciinema", {"cat", cast}, demo_.path(), TerminalEnvironment(true));
  ASSERT_TRUE(cat.WaitForExit(20s)) << cat.output();
  EXPECT_EQ(cat.ExitCode(), 0) << cat.output();
  std::string sent;
  for (const CastEvent& event : ReadCast(cast)) {
    if (event.kind == "o") sent += event.data;
  }
  EXPECT_FALSE(sent.empty());
  // asciinema takes its terminal raw, so that the bytes arrive as they were recorded.
  const std::string& expected = sent;
  const std::string& output = cat.output();
  std::size_t same = 0;
  while (same < output.size() && same < expected.size() && output[same] == expected[same]) ++same;
  EXPECT_EQ(output, expected) << "the first difference at byte " << same << ": "
                              << output.substr(same, 40) << " against "
                              << expected.substr(same, 40);
}

TEST_F(RecordTest, ARecordingThatCannotBeWrittenIsRefusedBeforeTheScreenIsTouched) {
  const std::string cast = demo_.File("no-such-folder/session.cast");
  auto session = Start({"--record", cast});
  Session& s = *session;
  ASSERT_TRUE(s.WaitForExit(10s)) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 2);
  EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << s.output();
  EXPECT_NE(s.output().find("wordview: cannot record the session into " + cast +
                            ": No such file or directory"),
            std::string::npos)
      << s.output();
}

}  // namespace
}  // namespace wordview::e2e
