/*
 * Checks that parsing ends at field 11 and where a short file stops.
 */
#include "shell/settings_file.h"

#include <gtest/gtest.h>

#include <string>

namespace wordview {
namespace {

TEST(ParseSettingsFileTest, ReadsElevenFieldsAndNothingAfterThem) {
  std::string bytes;
  for (int n = 1; n <= 11; ++n) bytes += "F" + std::to_string(n) + "\r\n";
  // The unclosed quote lies after field 11, so it must have no effect.
  SettingsFileContents contents = ParseSettingsFile(bytes + "\"never read");
  ASSERT_EQ(contents.fields.size(), 11u);
  EXPECT_EQ(contents.fields[kSettingsInfoTextField - 1], "F10");
  EXPECT_FALSE(contents.stop.has_value());
}

TEST(ParseSettingsFileTest, AShortFileStopsAtItsFirstMissingField) {
  SettingsFileContents contents = ParseSettingsFile("a,b\r\nc\r\n");
  EXPECT_EQ(contents.fields.size(), 3u);
  // Three fields fill bytes 0 to 7, so field 4 is missed at byte 8.
  EXPECT_EQ(contents.stop, (FileStop{62, 4, 8}));
}

}  // namespace
}  // namespace wordview
