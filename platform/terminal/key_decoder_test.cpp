#include "platform/terminal/key_decoder.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace wordview {
namespace {

using Time = KeyDecoder::Time;
using std::chrono::milliseconds;

// Each key as its codes separated by commas, keys separated by spaces ("0,72 27").
std::string Keys(KeyDecoder& decoder) {
  std::string out;
  while (auto key = decoder.Next()) {
    if (!out.empty()) out += ' ';
    for (std::size_t i = 0; i < key->size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(static_cast<unsigned char>((*key)[i]));
    }
  }
  return out;
}

// Bytes arriving, then a pause before the next piece comes.
struct Piece {
  std::string bytes;
  int pauseMs = 0;
};

// The keys decoded from `pieces` as a terminal would decode them: every deadline the decoder
// names is kept while it waits, and everything is left to expire at the end.
std::string Decode(const std::vector<Piece>& pieces) {
  KeyDecoder decoder;
  Time now{};
  for (const Piece& piece : pieces) {
    decoder.Feed(piece.bytes, now);
    Time next = now + milliseconds(piece.pauseMs);
    while (decoder.Deadline() && *decoder.Deadline() <= next) decoder.Expire(*decoder.Deadline());
    now = next;
  }
  while (decoder.Deadline()) decoder.Expire(*decoder.Deadline());
  return Keys(decoder);
}

// `bytes` arriving at once, or in pieces of `piece` bytes with no pause between them.
std::string Decode(const std::string& bytes, std::size_t piece = 0) {
  if (piece == 0) piece = bytes.empty() ? 1 : bytes.size();
  std::vector<Piece> pieces;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    pieces.push_back({bytes.substr(at, piece)});
  return Decode(pieces);
}

struct Case {
  const char* name;
  std::string bytes;
  const char* keys;
};

// Each letter of `letters` typed with Alt, as a terminal sends it: ESC and the letter.
std::string AltRow(const std::string& letters) {
  std::string bytes;
  for (char letter : letters) bytes += std::string("\x1b") + letter;
  return bytes;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"letters", "aZ", "97 90"},
      {"Ctrl+letters", "\x01\x03\x1a", "1 3 26"},
      {"Enter", "\r", "13"},
      {"erase as DEL", "\x7f", "8"},
      {"erase as BS", "\b", "8"},
      {"Ctrl+@", std::string(1, '\0'), "0,3"},
      {"lone Escape", "\x1b", "27"},
      {"Escape Escape", "\x1b\x1b", "27 27"},
      {"Escape then arrow", "\x1b\x1b[A", "27 0,72"},
      {"Up", "\x1b[A", "0,72"},
      {"Down", "\x1b[B", "0,80"},
      {"Right", "\x1b[C", "0,77"},
      {"Left", "\x1b[D", "0,75"},
      {"Up, SS3", "\x1bOA", "0,72"},
      {"Home CSI H", "\x1b[H", "0,71"},
      {"Home SS3 H", "\x1bOH", "0,71"},
      {"Home 1~", "\x1b[1~", "0,71"},
      {"Home 7~ (rxvt)", "\x1b[7~", "0,71"},
      {"End CSI F", "\x1b[F", "0,79"},
      {"End 4~", "\x1b[4~", "0,79"},
      {"End 8~ (rxvt)", "\x1b[8~", "0,79"},
      {"Insert", "\x1b[2~", "0,82"},
      {"Delete", "\x1b[3~", "0,83"},
      {"Page Up", "\x1b[5~", "0,73"},
      {"Page Down", "\x1b[6~", "0,81"},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "0,59 0,60 0,61 0,62"},
      {"F1-F5 vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "0,59 0,60 0,61 0,62 0,63"},
      {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "0,59 0,60 0,61 0,62 0,63"},
      {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "0,64 0,65 0,66 0,67 0,68"},
      {"F11 F12", "\x1b[23~\x1b[24~", "0,133 0,134"},
      {"Shift+F1 xterm", "\x1b[1;2P", "0,84"},
      {"Shift+F1 old xterm SS3", "\x1bO2P", "0,84"},
      {"Shift+F3 to Shift+F10 as F13 to F20 (Linux console, rxvt)",
       "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       "0,86 0,87 0,88 0,89 0,90 0,91 0,92 0,93"},
      {"Ctrl+F1", "\x1b[1;5P", "0,94"},
      {"Alt+F1", "\x1b[1;3P", "0,104"},
      {"Shift+F10", "\x1b[21;2~", "0,93"},
      {"Ctrl+F12", "\x1b[24;5~", "0,138"},
      {"Alt+F11", "\x1b[23;3~", "0,139"},
      {"Alt+F3, Alt+F8", "\x1b[1;3R\x1b[19;3~", "0,106 0,111"},
      {"Ctrl+arrows", "\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D", "0,141 0,145 0,116 0,115"},
      {"Alt+arrows", "\x1b[1;3A\x1b[1;3B\x1b[1;3C\x1b[1;3D", "0,152 0,160 0,157 0,155"},
      {"Shift+arrow is the arrow", "\x1b[1;2A", "0,72"},
      {"Ctrl+Shift+arrow is Ctrl", "\x1b[1;6C", "0,116"},
      {"Meta+arrow is Alt", "\x1b[1;9A", "0,152"},
      {"Ctrl+Home, Ctrl+End", "\x1b[1;5H\x1b[1;5F", "0,119 0,117"},
      {"Ctrl+Page keys", "\x1b[5;5~\x1b[6;5~", "0,132 0,118"},
      {"Ctrl+Insert, Ctrl+Delete", "\x1b[2;5~\x1b[3;5~", "0,146 0,147"},
      {"Alt+Delete", "\x1b[3;3~", "0,163"},
      {"Shift+Delete is Delete", "\x1b[3;2~", "0,83"},
      {"Shift+Tab", "\x1b[Z", "0,15"},
      {"rxvt Ctrl+arrows", "\x1bOa\x1bOb\x1bOc\x1bOd", "0,141 0,145 0,116 0,115"},
      {"rxvt Shift+arrows are the arrows", "\x1b[a\x1b[b\x1b[c\x1b[d", "0,72 0,80 0,77 0,75"},
      {"rxvt Ctrl+Home, Ctrl+End, Ctrl+Page Up", "\x1b[7^\x1b[8^\x1b[5^", "0,119 0,117 0,132"},
      {"rxvt Ctrl+Delete, Ctrl+F1", "\x1b[3^\x1b[11^", "0,147 0,94"},
      {"rxvt Ctrl+Shift+Insert is Ctrl+Insert", "\x1b[2@", "0,146"},
      {"rxvt Shift+Home, Shift+F11", "\x1b[7$\x1b[23$", "0,71 0,135"},
      {"rxvt Shift+Delete then a letter", "\x1b[3$x", "0,83 120"},
      {"a '$' after other than digits is no rxvt key", "\x1b[?1$yk", "107"},
      {"Alt+letters",
       "\x1bq\x1bm\x1b"
       "a",
       "0,16 0,50 0,30"},
      {"Alt+Shift+letter", "\x1bX", "0,45"},
      {"Alt+letters of the top row", AltRow("qwertyuiop"),
       "0,16 0,17 0,18 0,19 0,20 0,21 0,22 0,23 0,24 0,25"},
      {"Alt+letters of the middle row", AltRow("asdfghjkl"),
       "0,30 0,31 0,32 0,33 0,34 0,35 0,36 0,37 0,38"},
      {"Alt+letters of the bottom row", AltRow("zxcvbnm"), "0,44 0,45 0,46 0,47 0,48 0,49 0,50"},

      {"Alt+digits",
       "\x1b"
       "1\x1b"
       "0",
       "0,120 0,129"},
      {"Alt+O alone", "\x1bO", "0,24"},
      {"Alt+erase, Alt+Enter, Alt+Tab", "\x1b\x7f\x1b\b\x1b\r\x1b\t", "0,14 0,14 0,28 0,165"},
      {"Escape then another control", "\x1b\x03", "27 3"},
      {"Alt with a key the PC lacks", "\x1b;", ""},
      {"UTF-8 e acute", "\xc3\xa9", "130"},
      {"UTF-8 light shade", "\xe2\x96\x91", "176"},
      {"UTF-8 pound and Greek beta", "\xc2\xa3\xc3\x9f", "156 225"},
      {"UTF-8 without a code page glyph",
       "\xe2\x82\xac"
       "a",
       "97"},
      {"UTF-8 four bytes without a glyph",
       "\xf0\x9f\x98\x80"
       "b",
       "98"},
      {"stray continuation byte",
       "\x80"
       "a",
       "97"},
      {"broken UTF-8",
       "\xc3"
       "a",
       "97"},
      {"unfinished UTF-8 at the end", "a\xe2\x96", "97"},
      {"unknown CSI dropped whole", "\x1b[99~k", "107"},
      {"unknown CSI letter", "\x1b[1;5Xk", "107"},
      {"focus report dropped", "\x1b[I\x1b[O", ""},
      {"device attributes reply dropped", "\x1b[?62;22ck", "107"},
      {"unknown SS3 dropped", "\x1bOxk", "107"},
      {"too many parameters", "\x1b[1;2;3~k", "107"},
      {"sequence cut by a control byte", "\x1b[1\x03", "3"},
      {"unfinished sequence at the end", "a\x1b[1;5", "97"},
      {"garbage longer than any key", "\x1b[" + std::string(40, '1') + "~k", "107"},
      {"an intermediate byte with no parameter", "\x1b[$Ak", "107"},
      {"unknown sequence ending in @", "\x1b[99@k", "107"},
      {"a parameter past 9999", "\x1b[2;99999~k", "107"},
      {"UTF-8 of the glyph of code 127",
       "\xe2\x8c\x82"
       "a",
       "97"},
  };
  return cases;
}

TEST(KeyDecoderTest, SequencesBecomeThePcKeys) {
  for (const Case& c : Cases()) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoderTest, BytesArrivingOneByOneGiveTheSameKeys) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Decode(c.bytes, 1), c.keys) << c.name;
  }
}

TEST(KeyDecoderTest, AKeySplitByAPauseIsItsKeyOrDroppedWhole) {
  struct SplitCase {
    const char* name;
    std::vector<Piece> pieces;
    const char* keys;
  };
  const SplitCase cases[] = {
      {"F5 split inside", {{"\x1b[1", 200}, {"5~"}}, "0,63"},
      {"F5 split after its bracket", {{"\x1b[", 450}, {"15~"}}, "0,63"},
      {"Ctrl+Right split at every byte",
       {{"\x1b", 20}, {"[", 300}, {"1", 300}, {";", 300}, {"5", 300}, {"C"}},
       "0,116"},
      {"F1 split after its O", {{"\x1bO", 300}, {"P"}}, "0,59"},
      {"a pause before the final byte of an unknown sequence", {{"\x1b[99", 400}, {"~k"}}, "107"},
      // Split right after the ESC: the Escape is delivered, its tail dropped.
      {"F5 split after its ESC", {{"\x1b", 200}, {"[15~"}}, "27"},
      {"F5 split after its ESC and inside", {{"\x1b", 100}, {"[1", 400}, {"5~"}}, "27"},
      {"Ctrl+Right split after its ESC", {{"\x1b", 300}, {"[1;5C"}}, "27"},
      {"F1 split after its ESC", {{"\x1b", 100}, {"O", 300}, {"P"}}, "27"},
      {"the key after a dropped tail", {{"\x1b", 100}, {"[15~x"}}, "27 120"},
      {"Alt+x split after its ESC", {{"\x1b", 100}, {"x"}}, "27 120"},
      {"Escape, then a bracket alone", {{"\x1b", 100}, {"[", 600}, {"a"}}, "27 91 97"},
      {"Escape, then a bracket much later", {{"\x1b", 700}, {"[A"}}, "27 91 65"},
      {"Alt+O once no sequence can follow", {{"\x1bO", 600}, {"x"}}, "0,24 120"},
      {"a UTF-8 character split", {{"\xc3", 300}, {"\xa9"}}, "130"},
      // Split past the pause: the sequence is dropped, and the rest that follows it with it.
      {"F5 split inside past the pause", {{"\x1b[1", 600}, {"5~"}}, ""},
      {"Ctrl+Right split inside past the pause", {{"\x1b[1;", 600}, {"5C"}}, ""},
      {"an SS3 key split past the pause", {{"\x1bO1;5", 600}, {"P"}}, ""},
      {"the rest split again", {{"\x1b[1", 600}, {"5", 300}, {"~"}}, ""},
      {"the key after a dropped rest", {{"\x1b[1", 600}, {"5~x"}}, "120"},
      {"a control after a dropped sequence", {{"\x1b[1", 600}, {"\r"}}, "13"},
      {"a key long after a dropped sequence", {{"\x1b[1", 1200}, {"5"}}, "53"},
      {"Escape and the rest of Up 30 ms apart", {{"\x1b", 30}, {"[A"}}, "0,72"},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(Decode(c.pieces), c.keys) << c.name;
}

TEST(KeyDecoderTest, TheTerminalsDescribedSequencesComeFirst) {
  // A VT52-like description (cursor keys as ESC and a letter) and a form of its own for F5.
  const std::vector<KeyDecoder::DescribedKey> described = {{"\x1b"
                                                            "A",
                                                            72},
                                                           {"\x1b[[15~", 63}};
  const Case cases[] = {
      {"a described form the built-in table reads otherwise",
       "\x1b"
       "A",
       "0,72"},
      {"a described form longer than a built-in one", "\x1b[[15~", "0,63"},
      {"the built-in table for what the description lacks",
       "\x1b[B\x1b"
       "b",
       "0,80 0,48"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {c.bytes.size(), std::size_t{1}}) {
      KeyDecoder decoder(described);
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        decoder.Feed(c.bytes.substr(at, piece), Time{});
      }
      decoder.Expire(Time{} + std::chrono::hours(1));
      EXPECT_EQ(Keys(decoder), c.keys) << c.name << ", " << piece << " byte(s) at a time";
    }
  }
}

TEST(KeyDecoderTest, ALoneEscapeWaitsOnlyTheShortDelay) {
  KeyDecoder decoder;
  Time start{};
  decoder.Feed("\x1b", start);
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), start + KeyDecoder::kEscapeDelay);
  decoder.Expire(start + milliseconds(10));
  EXPECT_FALSE(decoder.HasKey());
  decoder.Expire(start + KeyDecoder::kEscapeDelay);
  EXPECT_EQ(Keys(decoder), "27");
  EXPECT_FALSE(decoder.Deadline());

  decoder.Feed("\x1b[1;5", start + milliseconds(100));
  EXPECT_EQ(*decoder.Deadline(), start + milliseconds(100) + KeyDecoder::kSequencePause);
  decoder.Feed("D", start + milliseconds(200));
  EXPECT_FALSE(decoder.Deadline());
  EXPECT_EQ(Keys(decoder), "0,115");
}

TEST(KeyDecoderTest, TypeAheadBeyondTheBoundIsDropped) {
  KeyDecoder decoder;
  const std::string chunk(4096, 'x');
  for (int i = 0; i < 300; ++i) decoder.Feed(chunk, Time{});  // 1.2 MB pasted
  std::size_t kept = 0;
  while (decoder.Next()) ++kept;
  EXPECT_EQ(kept, KeyDecoder::kMostKeysWaiting);
  decoder.Feed("\x1b[A", Time{});
  EXPECT_EQ(Keys(decoder), "0,72");
}

TEST(KeyDecoderTest, DroppingTheWaitingKeysHandsEachOverInOrderAndKeepsTheUnfinishedOne) {
  KeyDecoder decoder;
  // Most of the ring taken and handed out first, so that the keys dropped wrap around its end.
  decoder.Feed(std::string(KeyDecoder::kMostKeysWaiting - 2, 'x'), Time{});
  while (decoder.Next()) {
  }
  decoder.Feed("ab\x1b[A\x7f\x1b[1", Time{});
  std::vector<std::string> dropped;
  decoder.DropWaiting([&](std::string_view key) { dropped.emplace_back(key); });
  EXPECT_EQ(dropped, (std::vector<std::string>{"a", "b", std::string("\0H", 2), "\b"}));
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.Next());
  // The key still arriving is not typed ahead yet: its rest makes it whole.
  decoder.Feed("5~c", Time{});
  EXPECT_EQ(Keys(decoder), "0,63 99");

  decoder.Feed("yz", Time{});
  decoder.DropWaiting();
  EXPECT_EQ(Keys(decoder), "");
}

// Bytes dropped unread take the unfinished key held in front of them along: it is neither
// delivered when its time is up nor completed by the bytes that come next.
TEST(KeyDecoderTest, BytesDroppedUnreadTakeTheUnfinishedKeyAlong) {
  for (const std::string held : {"\x1b", "\x1b[", "\x1b[1", "\x1bO", "\xc3"}) {
    KeyDecoder decoder;
    decoder.Feed("ab" + held, Time{});
    decoder.DropWaiting();
    ASSERT_TRUE(decoder.Deadline()) << held;
    decoder.DroppedUnread();
    EXPECT_FALSE(decoder.Deadline()) << held;
    EXPECT_FALSE(decoder.RestDueUntil()) << held;
    decoder.Feed("x\x1b[A", Time{} + milliseconds(1));
    EXPECT_EQ(Keys(decoder), "120 0,72") << held;
  }
}

// A typed character arrives as its byte in the package's code page; one the code page lacks,
// and one that is only the PC's glyph of a control code, are dropped like an unknown key.
TEST(KeyDecoderTest, TypedCharactersBecomeTheirCodesInTheChosenCodePage) {
  struct TypedCase {
    int codePage;
    std::string typed;
    std::string keys;
  };
  const TypedCase cases[] = {
      {852, "\xc4\x85", "165"},                               // ą
      {852, "\xc5\x82\xc3\xb3", "136 162"},                   // łó
      {437, "\xc4\x85x", "120"},                              // ą: not in 437
      {850, "\xc4\x85x", "120"},                              // ą: not in 850
      {850, "\xc3\x8a\xc3\x80", "210 183"},                   // ÊÀ
      {437, "\xc3\x8ax", "120"},                              // Ê: not in 437
      {866, "\xd0\x96\xd1\x8f", "134 239"},                   // Жя
      {869, "\xce\xa9", "213"},                               // Ω
      {858, "\xe2\x82\xac", "213"},                           // €
      {437, "\xe2\x98\xba\xe2\x86\x90\xe2\x99\xaax", "120"},  // ☺←♪ would be Ctrl+A, Esc, Enter
      {850, "\xc2\xa7", "245"},                               // § is a letter of 850
      {437, "\xc2\xa0", "255"},                               // the no-break space
  };
  for (const TypedCase& c : cases) {
    std::string error;
    std::optional<CodePage> page = CodePage::Load(c.codePage, error);
    ASSERT_TRUE(page) << error;
    KeyDecoder decoder({}, *page);
    decoder.Feed(c.typed, Time{});
    decoder.Expire(Time{} + KeyDecoder::kSequencePause);
    EXPECT_EQ(Keys(decoder), c.keys) << c.codePage << " " << c.typed;
  }
}

// In a terminal of a single-byte character set each byte above 127 is one typed character
// of that set; in the C locale there is none.
TEST(KeyDecoderTest, TypedCharactersOfALatin1TerminalBecomeTheirCodes) {
  struct TypedCase {
    int codePage;
    const char* codeset;
    std::string typed;
    std::string keys;
  };
  const TypedCase cases[] = {
      {850, "ISO-8859-1", "\xca\xe9\xa4", "210 130 207"},  // Ê é ¤
      {437, "ISO-8859-1", "\xcax\xe9", "120 130"},         // Ê: not in 437
      {852, "ISO-8859-2", "\xb1\xb3", "165 136"},          // ą ł
      {866, "KOI8-R", "\xf7", "130"},                      // В
      {850, "ISO-8859-1", "\x85\x1b[A", "0,72"},           // a C1 control is no character
      {850, "ANSI_X3.4-1968", "\xe9x", "120"},
  };
  for (const TypedCase& c : cases) {
    std::string error;
    std::optional<CodePage> page = CodePage::Load(c.codePage, error);
    ASSERT_TRUE(page) << error;
    KeyDecoder decoder({}, *page, c.codeset);
    decoder.Feed(c.typed, Time{});
    decoder.Expire(Time{} + KeyDecoder::kSequencePause);
    EXPECT_EQ(Keys(decoder), c.keys) << c.codePage << " " << c.codeset;
  }
}

}  // namespace
}  // namespace wordview
