// The fuzz entries of the Unix machine's readers of outside bytes: the hand-off file, the
// keys a terminal sends, and the painter, which must keep every byte of the cells from
// reaching the terminal as a control code.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_code_pages.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_rules.h"
#include "platform/cp437.h"
#include "platform/handoff_block.h"
#include "platform/screen_model.h"
#include "platform/terminal/glyph_encoder.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/painter.h"
#include "platform/terminal/terminal_profile.h"
#include "platform/unix/handoff_file.h"
#include "testing/temp_dir.h"
#include "testing/terminal_emulator.h"

namespace wordview {
namespace {

// Every key the decoder has ready.
std::vector<std::string> TakeKeys(KeyDecoder& decoder) {
  std::vector<std::string> keys;
  while (std::optional<std::string> key = decoder.Next()) keys.push_back(*key);
  return keys;
}

// A key is one byte other than 0 (the erase key comes as 8, never 127), or 0 and a scan code.
void RequireKeyShape(const std::string& key) {
  if (key.size() == 1) {
    Require(key[0] != 0 && key[0] != 127, "a one-byte key of code 0 or 127");
  } else {
    Require(key.size() == 2 && key[0] == 0 && key[1] != 0, "a key that is not a PC key");
  }
}

// The length of the well-formed UTF-8 character at `at`, or 0; `codePoint` is set.
std::size_t Utf8Length(const std::string& bytes, std::size_t at, char32_t& codePoint) {
  auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF5 || length == 0 || at + length > bytes.size()) return 0;
  codePoint = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    auto c = static_cast<unsigned char>(bytes[at + i]);
    if ((c & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (c & 0x3F);
  }
  const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (codePoint < shortest || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// The character set of the terminal's locale, as the painter's glyphs are written in it.
enum class Charset { kUtf8, kLatin1, kAscii };

// What the painter sends is control sequences (CSI, and the designations of character sets
// that enter and leave line drawing), its own cursor moves (backspace, line feed, carriage
// return) and glyphs in the locale's character set; never another control code, raw or as a
// C1 character, and never DEL.
void RequireOnlySequencesMovesAndGlyphs(const std::string& out, Charset charset) {
  std::size_t i = 0;
  while (i < out.size()) {
    auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1B) {
      std::size_t j = i + 1;
      if (j < out.size() && out[j] == '[') {
        ++j;
        while (j < out.size() && out[j] >= 0x30 && out[j] <= 0x3F) ++j;
        while (j < out.size() && out[j] >= 0x20 && out[j] <= 0x2F) ++j;
        Require(j < out.size() && out[j] >= 0x40 && out[j] <= 0x7E, "an unfinished CSI sequence");
      } else {
        Require(j < out.size() && out[j] >= 0x20 && out[j] <= 0x2F,
                "an escape that starts no CSI sequence or designation");
        while (j < out.size() && out[j] >= 0x20 && out[j] <= 0x2F) ++j;
        Require(j < out.size() && out[j] >= 0x30 && out[j] <= 0x7E, "an unfinished designation");
      }
      i = j + 1;
    } else if (b == '\b' || b == '\n' || b == '\r') {
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      throw std::logic_error("the control code " + std::to_string(b) + " sent to the terminal");
    } else if (b < 0x80) {
      ++i;
    } else if (charset == Charset::kUtf8) {
      char32_t codePoint = 0;
      std::size_t length = Utf8Length(out, i, codePoint);
      Require(length > 0, "a byte that is not well-formed UTF-8");
      Require(codePoint > 0x9F, "a C1 control character sent to the terminal");
      i += length;
    } else {
      Require(charset == Charset::kLatin1, "a byte above 127 sent to an ASCII terminal");
      Require(b > 0x9F, "a C1 control code sent to the terminal");
      ++i;
    }
  }
}

// The painter for the terminal the first byte chooses: the colour depth, what its
// description lacks, and the character set of its locale, where line drawing goes through
// the alternate character set as on xterm.
Painter PainterFor(std::uint8_t choice, const CodePage& page, Charset& charset) {
  const auto mode = static_cast<ColourMode>(choice % 5);
  TerminalProfile profile = BuiltInProfile("xterm");
  if (choice & 0x08) profile.backgroundErase = false;
  if (choice & 0x10) profile.eraseCharacters = profile.eraseLine = false;
  if (choice & 0x20) profile.columnAddress = profile.rowAddress = profile.cursorShape = false;
  profile.alternatePairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  profile.enterAlternate = "\x1b(0";
  profile.leaveAlternate = "\x1b(B";
  switch (choice >> 6) {
    case 1:
      charset = Charset::kLatin1;
      return Painter(mode, profile, GlyphEncoder::ForCodeset(page.Glyphs(), "ISO-8859-1", profile));
    case 2:
      charset = Charset::kAscii;
      return Painter(mode, profile,
                     GlyphEncoder::ForCodeset(page.Glyphs(), "ANSI_X3.4-1968", profile));
    default:
      charset = Charset::kUtf8;
      return Painter(mode, profile, GlyphEncoder::Utf8(page.Glyphs()));
  }
}

// A terminal emulator (libvterm) that takes what the painter sends, so that a byte of a cell
// sent raw, a backspace, line feed or carriage return among them, shows as a wrong glyph.
class Emulator {
 public:
  Emulator(int rows, int columns) : terminal_(rows, columns) {}

  void Take(const std::string& bytes) { terminal_.Take(bytes); }

  // The 80 x 25 cells show the glyphs of `screen` in `page` (a blank glyph as an empty cell
  // or a blank).
  void RequireShows(const ScreenSnapshot& screen, const CodePage& page) const {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const VTermScreenCell cell = terminal_.Cell(row, column);
        const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        const char32_t wanted = page.Glyph(screen.At(row, column).character);
        const bool blank = wanted == U' ' || wanted == 0 || wanted == 0xA0;
        Require(blank ? shown == U' ' : shown == wanted,
                "the terminal shows another glyph at row " + std::to_string(row) + " column " +
                    std::to_string(column));
      }
    }
  }

 private:
  TerminalEmulator terminal_;
};

}  // namespace

void FuzzHandOffFile(const std::uint8_t* data, std::size_t size) {
  TempDir dir;
  const std::string path = dir.File("HANDOFF.BIN");
  const std::string original(reinterpret_cast<const char*>(data), size);
  // No input stands for a block no program has written yet.
  if (size > 0) std::ofstream(path, std::ios::binary) << original;
  auto expected = [&](std::size_t at) -> std::uint8_t { return at < size ? data[at] : 0; };

  HandOffFile block(path);
  for (int offset = 0; offset < kHandOffBlockSize; ++offset) {
    Require(block.ReadByte(offset) == expected(static_cast<std::size_t>(offset)),
            "a hand-off byte read as another than the file holds");
  }
  const int offset = size > 0 ? data[0] % kHandOffBlockSize : 0;
  const std::uint8_t value = size > 1 ? data[1] : 0x5A;
  block.WriteByte(offset, value);
  const std::string after = ReadFileBytes(path);
  Require(after.size() == std::max<std::size_t>(kHandOffBlockSize, size),
          "a hand-off write changed the file's length to " + std::to_string(after.size()));
  for (std::size_t at = 0; at < after.size(); ++at) {
    const auto want = at == static_cast<std::size_t>(offset) ? value : expected(at);
    Require(static_cast<std::uint8_t>(after[at]) == want,
            "a hand-off write changed byte " + std::to_string(at));
  }
  Require(block.ReadByte(offset) == value, "a written hand-off byte does not read back");
}

void FuzzKeyDecoder(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t piece = 1 + data[0] % 16;
  // The pause between pieces in the last run: 0 to 600 ms, across both the Escape's delay
  // and the pause allowed inside a sequence.
  const auto pause = std::chrono::milliseconds(40 * (data[0] >> 4));
  const KeyDecoder::Time start{};
  const KeyDecoder::Time muchLater = start + std::chrono::hours(1);

  // Typed characters in one of the code pages, from a UTF-8, a Latin-1 or an ASCII terminal.
  const char* const codesets[] = {"UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"};
  const KeyDecoder fresh({}, FuzzCodePage(size), codesets[(size / 16) % 3]);
  KeyDecoder whole = fresh;
  whole.Feed(bytes, start);
  whole.Expire(muchLater);
  Require(!whole.Deadline(), "something left undecided after every deadline");
  const std::vector<std::string> wholeKeys = TakeKeys(whole);
  Require(wholeKeys.size() <= bytes.size(), "more keys than bytes");
  for (const std::string& key : wholeKeys) RequireKeyShape(key);

  // Bytes that arrive in pieces at one moment are the same keys.
  KeyDecoder pieces = fresh;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    pieces.Feed(std::string_view(bytes).substr(at, piece), start);
  }
  pieces.Expire(muchLater);
  Require(TakeKeys(pieces) == wholeKeys, "the keys depend on how the bytes were split");

  // Pieces apart, each deadline decided as the terminal decides it, before the next piece.
  KeyDecoder paused = fresh;
  KeyDecoder::Time now = start;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    if (auto deadline = paused.Deadline(); deadline && *deadline <= now) paused.Expire(now);
    paused.Feed(std::string_view(bytes).substr(at, piece), now);
    for (const std::string& key : TakeKeys(paused)) RequireKeyShape(key);
    now += pause;
  }
  paused.Expire(muchLater);
  Require(!paused.Deadline(), "something left undecided after every deadline");
  for (const std::string& key : TakeKeys(paused)) RequireKeyShape(key);
}

void FuzzPainter(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  Charset charset = Charset::kUtf8;
  // The glyphs of one of the code pages, every one of which must fill one cell.
  const CodePage& page = FuzzCodePage(data[1] / 16);
  Painter painter = PainterFor(data[0], page, charset);
  int rows = kScreenRows + data[1] % 16;
  int columns = kScreenColumns + data[2] % 64;
  ScreenModel screen;
  // In a UTF-8 locale the terminal shows every glyph as it is; the emulator checks it.
  std::optional<Emulator> emulator;
  if (charset == Charset::kUtf8) emulator.emplace(rows, columns);
  constexpr int kMostPaints = 8;
  int paints = 0;
  auto paint = [&] {
    std::string out;
    painter.Paint(screen.state(), rows, columns, out);
    RequireOnlySequencesMovesAndGlyphs(out, charset);
    if (emulator) {
      emulator->Take(out);
      emulator->RequireShows(screen.state(), page);
    }
    std::string again;
    painter.Paint(screen.state(), rows, columns, again);
    Require(again.empty(), "a second paint of the same screen sent bytes");
  };
  // Changes of five bytes each: what to change, then its values.
  for (std::size_t at = 3; at + 5 <= size; at += 5) {
    const std::uint8_t* change = data + at;
    const int row = 1 + change[1] % kScreenRows;
    switch (change[0] % 8) {
      case 4:
        if (change[3] & 1) {
          screen.ShowCursor(change[4] % 16, change[3] % 16);
        } else {
          screen.HideCursor();
        }
        screen.SetVisibleCursor({row, 1 + change[2] % (kScreenColumns + 1)});
        break;
      case 5:
        screen.SetBorderColour(change[4]);
        break;
      case 6:
        // A few paints find what many would; each costs a full comparison of the screen.
        if (++paints <= kMostPaints) paint();
        break;
      case 7:
        rows = kScreenRows + change[1] % 16;
        columns = kScreenColumns + change[2] % 64;
        painter.Invalidate();
        if (emulator) emulator.emplace(rows, columns);  // a terminal that may show anything
        break;
      default:  // most changes are cells
        screen.WriteCell({row, 1 + change[2] % kScreenColumns}, change[3], change[4]);
        break;
    }
  }
  paint();
  RequireOnlySequencesMovesAndGlyphs(painter.LeaveSequence(), charset);
}

}  // namespace wordview
