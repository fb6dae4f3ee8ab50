// Compares a rendered screen with an expected screen kept in a file beside its test. A
// mismatch names the first differing line and column and writes the screen it got next to the
// expected one (NAME.actual) for review. UPDATE_GOLDEN=1 rewrites the expected file on
// purpose; under CI that is refused.
#ifndef WORDVIEW_TESTING_SCREEN_GOLDEN_H_
#define WORDVIEW_TESTING_SCREEN_GOLDEN_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_machine.h"

namespace wordview {

// `path` is relative to the source tree, e.g. "menus/golden/main_menu.txt".
testing::AssertionResult MatchesGolden(const ScreenSnapshot& screen, const std::string& path);

}  // namespace wordview

#endif  // WORDVIEW_TESTING_SCREEN_GOLDEN_H_
