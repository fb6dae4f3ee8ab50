/*
 * Checks KeyNamed against a table of names and against texts that name no key, then takes every
 * one-byte key and every extended key with a scan code up to 255 through KeyName and back. The
 * round trip does not show which of several names a key gets, so a few expected names follow it.
 */
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace wordview {
namespace {

struct NameCase {
  const char* name;
  // A std::string because an extended key contains a byte 0, which would end a C string.
  std::string key;
};

TEST(KeyNamesTest, NamesGiveTheKeysTheProgramReads) {
  const NameCase cases[] = {
      {"Enter", "\r"},
      {"enter", "\r"},
      {"Esc", "\x1b"},
      {"Backspace", "\b"},
      {"Space", " "},
      {"Ctrl+E", "\x05"},
      {"ctrl+r", "\x12"},
      {"a", "a"},
      {"A", "A"},
      {"5", "5"},
      {"Up", ExtendedKey(72)},
      {"PgDn", ExtendedKey(81)},
      {"F1", ExtendedKey(59)},
      {"F5", ExtendedKey(63)},
      {"F10", ExtendedKey(68)},
      {"F12", ExtendedKey(134)},
      {"Shift+F1", ExtendedKey(84)},
      {"Alt+F10", ExtendedKey(113)},
      {"Alt+X", ExtendedKey(45)},
      {"Alt+q", ExtendedKey(16)},
      {"Alt+0", ExtendedKey(129)},
      {"Byte+200", "\xc8"},
      {"Scan+0", ExtendedKey(0)},
  };
  for (const NameCase& c : cases) {
    std::optional<std::string> key = KeyNamed(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
}

TEST(KeyNamesTest, OtherNamesAreNoKeys) {
  // Near misses of valid names: F0 and F13 lie just outside the runs, Byte+256 is one too high,
  // and F11x carries a letter after its number.
  for (const char* name : {"", "Enterr", "F0", "F11x", "F13", "Ctrl+", "Ctrl+1", "Alt+-", "Byte+0",
                           "Byte+256", "Scan+", "ab", "Return key"}) {
    EXPECT_FALSE(KeyNamed(name).has_value()) << name;
  }
}

TEST(KeyNamesTest, EveryKeyHasANameThatGivesItBack) {
  // Starts at 1 because byte 0 only introduces an extended key; the scan codes below do include 0.
  for (int byte = 1; byte < 256; ++byte) {
    const std::string key(1, static_cast<char>(byte));
    EXPECT_EQ(KeyNamed(KeyName(key)), key) << byte << " named " << KeyName(key);
  }
  for (int scanCode = 0; scanCode < 256; ++scanCode) {
    const std::string key = ExtendedKey(scanCode);
    EXPECT_EQ(KeyNamed(KeyName(key)), key) << scanCode << " named " << KeyName(key);
  }
  EXPECT_EQ(KeyName("\r"), "Enter");
  EXPECT_EQ(KeyName(ExtendedKey(63)), "F5");
  EXPECT_EQ(KeyName("\x04"), "Ctrl+D");
}

}  // namespace
}  // namespace wordview
