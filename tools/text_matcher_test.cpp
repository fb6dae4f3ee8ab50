#include "tools/text_matcher.h"

#include <gtest/gtest.h>

#include "testing/test_case_names.h"
#include "tools/code_page_text.h"

namespace wordview::tools {
namespace {

struct MatchCase {
  const char* name;
  int codePage;
  std::string pattern;  // UTF-8
  std::string text;     // UTF-8, stored in the code page's bytes
  bool exact;
  bool matches;
};

const MatchCase kMatchCases[] = {
    {"accents_and_case_folded", 850, "creme", "CRÈME BRÛLÉE", false, true},
    {"accented_pattern_finds_plain_text", 850, "CRÈMÉ", "creme", false, true},
    {"inside_a_line", 850, "brulee", "une crème brûlée bien froide", false, true},
    {"exact_keeps_accents", 850, "creme", "CRÈME BRÛLÉE", true, false},
    {"exact_keeps_case", 850, "crème", "CRÈME", true, false},
    {"exact_finds_the_same_bytes", 850, "RÈM", "CRÈME", true, true},
    {"cyrillic_case_folded", 866, "щука", "ЩУКА", false, true},
    {"cyrillic_capital_pattern", 866, "ЩУКА", "большая щука", false, true},
    {"cyrillic_yo_is_ye", 866, "ежик", "ЁЖИК", false, true},
    {"cyrillic_short_i_is_its_own_letter", 866, "и", "ЙОД", false, false},
    {"greek_tonos_and_case", 737, "αλφα", "ΆΛΦΑ", false, true},
    {"greek_final_sigma", 737, "ΛΟΓΟΣ", "λογος", false, true},
    {"turkish_dotted_capital_i", 857, "istanbul", "İSTANBUL", false, true},
    {"turkish_dotless_i_kept", 857, "i", "ı", false, false},
    {"stroke_letters_keep_their_letter", 852, "lodz", "ŁÓDŹ", false, false},
    {"stroke_letters_fold_case", 852, "łodz", "ŁÓDŹ", false, true},
    {"a_character_the_page_lacks_matches_nothing", 437, "щ", "щ is not here", false, false},
    {"pattern_longer_than_text", 437, "abacus", "aba", false, false},
    {"no_match", 437, "zebra", "ABACUS", false, false},
    {"match_at_the_very_end", 437, "cus", "ABACUS", false, true},
};

class TextMatcherTest : public testing::TestWithParam<MatchCase> {};

TEST_P(TextMatcherTest, MatchesAsAReaderExpects) {
  const MatchCase& c = GetParam();
  std::string error;
  std::optional<CodePage> page = CodePage::Load(c.codePage, error);
  ASSERT_TRUE(page) << error;
  CodePageConversion text = Utf8ToCodePage(c.text, *page);
  // A character the page lacks stands as a blank in the text.
  if (!text.error.empty()) text.bytes = std::string(c.text.size(), ' ');
  std::optional<TextMatcher> matcher = TextMatcher::Make(c.pattern, *page, c.exact, error);
  ASSERT_TRUE(matcher) << error;
  EXPECT_EQ(matcher->Matches(text.bytes), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMatcherTest, testing::ValuesIn(kMatchCases),
                         test_cases::CaseName);

TEST(TextMatcherTest, RefusesAnEmptyOrMalformedPattern) {
  for (const auto& [pattern, message] :
       {std::pair<std::string, std::string>{"", "the pattern is empty"},
        {"\xC3", "the pattern is not valid UTF-8"}}) {
    for (bool exact : {false, true}) {
      std::string error;
      EXPECT_FALSE(TextMatcher::Make(pattern, CodePage437(), exact, error));
      EXPECT_EQ(error, message);
    }
  }
}

}  // namespace
}  // namespace wordview::tools
