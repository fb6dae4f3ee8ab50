#include "platform/terminal/raw_mode.h"

#include <gtest/gtest.h>

namespace wordview {
namespace {

// A terminal as a shell leaves it: line editing, echo, signals, flow control, CR to LF.
termios Cooked() {
  termios t{};
  t.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS7 | PARENB | CREAD;
  t.c_lflag = ECHO | ECHOE | ICANON | ISIG | IEXTEN;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 5;
  t.c_cc[VERASE] = 127;
  return t;
}

TEST(RawModeTest, KeysArriveAsTypedAndNothingIsEchoed) {
  termios raw = RawModeOf(Cooked());
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);  // Ctrl+C, Ctrl+Z are keys
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | BRKINT), 0u);          // Enter 13, Ctrl+S a key
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & PARENB, 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(RawModeTest, KeepsWhatRawModeDoesNotConcern) {
  termios raw = RawModeOf(Cooked());
  EXPECT_NE(raw.c_iflag & IUTF8, 0u);
  EXPECT_NE(raw.c_cflag & CREAD, 0u);
  EXPECT_EQ(raw.c_cc[VERASE], 127);
}

}  // namespace
}  // namespace wordview
