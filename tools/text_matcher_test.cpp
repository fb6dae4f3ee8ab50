#include "tools/text_matcher.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/cp437.h"
#include "testing/test_case_names.h"
#include "tools/code_page_text.h"

namespace wordview::tools {
namespace {

using test_cases::PrintTo;

struct MatchCase {
  const char* name;
  int codePage;
  std::string pattern;  // UTF-8
  std::string text;     // UTF-8, stored in the code page's bytes
  bool exact;
  bool matches;
};

// Letters with a form of their own show the limits of folding: Ł (U+0141) has no unaccented letter
// and goes to ł by c + (c & 1), so "łodz" finds "ŁÓDŹ" and "lodz" does not. İ folds to i, but ı
// stays itself.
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
  // An error replaces the whole text, not just the one character: "щ is not here" becomes 14
  // blanks, one for each UTF-8 byte.
  CodePageConversion text = Utf8ToCodePage(c.text, *page);
  // A character the page lacks stands as a blank in the text.
  if (!text.error.empty()) text.bytes = std::string(c.text.size(), ' ');
  std::optional<TextMatcher> matcher = TextMatcher::Make(c.pattern, *page, c.exact, error);
  // Holds for a pattern the page cannot write too: Make then gives a matcher that finds nothing,
  // and keeps its refusal for empty or malformed patterns.
  ASSERT_TRUE(matcher) << error;
  EXPECT_EQ(matcher->Matches(text.bytes), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMatcherTest, testing::ValuesIn(kMatchCases),
                         test_cases::CaseName);

// Where a search from a place finds the pattern: positions count the text's characters, one
// byte each in the code page.
struct FindCase {
  const char* name;
  int codePage;
  std::string pattern;  // UTF-8
  std::string text;     // UTF-8, stored in the code page's bytes
  std::size_t from;
  bool exact;
  std::size_t found;  // npos for none
};

constexpr std::size_t kNone = std::string_view::npos;

// The rows reach both searches. In "gGgGx" g and x have two bytes each, so g, the first, is the
// anchor and its two bytes take turns at places 0, 1, 2 and 3, where "Gx" matches. For "é" in 850
// more than two bytes fold to e, so the skips are used. "from_past_the_end" needs the check of
// from before the subtraction, as 6 - 7 would wrap.
const FindCase kFindCases[] = {
    {"first_of_two", 437, "ab", "xxABxab", 0, false, 2},
    {"from_passes_an_earlier_match", 437, "ab", "xxABxab", 3, false, 5},
    {"from_at_a_match", 437, "ab", "xxABxab", 2, false, 2},
    {"at_the_very_end", 437, "cus", "ABACUS", 0, false, 3},
    {"the_whole_text", 437, "abacus", "ABACUS", 0, false, 0},
    {"longer_than_the_text", 437, "abacuss", "ABACUS", 0, false, kNone},
    {"from_leaves_too_little", 437, "cus", "ABACUS", 4, false, kNone},
    {"from_past_the_end", 437, "s", "ABACUS", 7, false, kNone},
    {"empty_text", 437, "s", "", 0, false, kNone},
    {"rare_letter_in_either_case", 437, "xyz", "axyXYZ", 0, false, 3},
    {"rare_letter_both_cases_in_turn", 437, "gx", "gGgGx", 0, false, 3},
    {"accents_folded_in_the_text", 850, "creme", "une CRÈME", 0, false, 4},
    {"accents_folded_at_the_end", 850, "brulee", "crème BRÛLÉE", 0, false, 6},
    {"accented_pattern_letter", 850, "é", "xyz ÉTÉ", 0, false, 4},
    {"blanks_only", 437, "  ", "a b  c", 0, false, 3},
    {"blank_between_words", 437, "s w", "glass  wire glass wire", 0, false, 16},
    {"cyrillic_capital", 866, "щ", "ащЩ", 2, false, 2},
    {"exact_passes_the_other_case", 850, "É", "éÉ", 0, true, 1},
    {"exact_from", 437, "a", "aaa", 1, true, 1},
    {"a_character_the_page_lacks", 437, "щ", "abc", 0, false, kNone},
};

class TextMatcherFindTest : public testing::TestWithParam<FindCase> {};

TEST_P(TextMatcherFindTest, FindsTheFirstMatchFromThePlace) {
  const FindCase& c = GetParam();
  std::string error;
  std::optional<CodePage> page = CodePage::Load(c.codePage, error);
  ASSERT_TRUE(page) << error;
  CodePageConversion text = Utf8ToCodePage(c.text, *page);
  // Unlike the test above, no blanks are put in for a text the page cannot write: the expected
  // places would no longer fit it.
  ASSERT_EQ(text.error, "");
  std::optional<TextMatcher> matcher = TextMatcher::Make(c.pattern, *page, c.exact, error);
  ASSERT_TRUE(matcher) << error;
  EXPECT_EQ(matcher->Find(text.bytes, c.from), c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMatcherFindTest, testing::ValuesIn(kFindCases),
                         test_cases::CaseName);

// Long texts of a few letters in several cases and accents, so that matches are many, lie
// across the stretches the search takes at a time and sit at the very end: every search from
// every few places finds what comparing each place character by character finds.
TEST(TextMatcherFindTest, FindsWhatComparingEveryPlaceFinds) {
  struct Page {
    int number;
    std::u32string letters;
  };
  // Each set mixes letters that two bytes of the page fold to, such as g or щ, with e, which more
  // than two fold to, so that random patterns reach both the anchor and the skips. The blank is
  // there because SetAnchor ranks it last.
  const Page pages[] = {
      {437, U"gGxXaAáÄe É"},
      {850, U"cCeEèÈêrRmM "},
      {866, U"щЩаАеЁё "},
  };
  // A fixed seed, with % in place of a library distribution, gives the same texts in every run.
  std::mt19937 random(11);
  for (const Page& p : pages) {
    std::string error;
    std::optional<CodePage> page = CodePage::Load(p.number, error);
    ASSERT_TRUE(page) << error;
    // The codes are cast to char below, so a letter without one would put a wrong byte into the
    // text; the test ends here instead.
    for (char32_t c : p.letters) ASSERT_GE(page->CodeOf(c), 0) << p.number;
    auto letter = [&] { return p.letters[random() % p.letters.size()]; };
    for (int round = 0; round < 40; ++round) {
      std::string text;
      // From 0 to 4999 bytes: the empty text is possible, and the longest spans five of the 1024
      // byte blocks of FindByAnchor.
      const std::size_t length = random() % 5000;
      for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(page->CodeOf(letter()));
      std::u32string pattern;
      // One to four letters, short enough to match often in so small an alphabet.
      for (std::size_t n = 1 + random() % 4; n > 0; --n) pattern += letter();
      std::string utf8;
      for (char32_t c : pattern) AppendUtf8(utf8, c);
      for (bool exact : {false, true}) {
        std::optional<TextMatcher> matcher = TextMatcher::Make(utf8, *page, exact, error);
        ASSERT_TRUE(matcher) << error;
        auto same = [&](std::size_t at) {
          for (std::size_t j = 0; j < pattern.size(); ++j) {
            const char32_t c = page->Character(static_cast<std::uint8_t>(text[at + j]));
            if (exact ? c != pattern[j] : FoldedCharacter(c) != FoldedCharacter(pattern[j]))
              return false;
          }
          return true;
        };
        // Steps of 1 to 300 start searches at uneven places inside the blocks. The bound lets from
        // go one past the end, where Find must give npos.
        for (std::size_t from = 0; from <= text.size() + 1; from += 1 + random() % 300) {
          std::size_t expected = kNone;
          // Written as a sum, because text.size() - pattern.size() would wrap for a text shorter
          // than the pattern; here the loop does not run and kNone stands.
          for (std::size_t at = from; at + pattern.size() <= text.size(); ++at) {
            if (same(at)) {
              expected = at;
              break;
            }
          }
          ASSERT_EQ(matcher->Find(text, from), expected)
              << p.number << (exact ? " exact " : " folded ") << "from " << from;
        }
      }
    }
  }
}

TEST(TextMatcherTest, RefusesAnEmptyOrMalformedPattern) {
  // "\xC3" opens a two byte UTF-8 sequence and has nothing after it.
  for (const auto& [pattern, message] :
       {std::pair<std::string, std::string>{"", "the pattern is empty"},
        {"\xC3", "the pattern is not valid UTF-8"}}) {
    // Make checks the pattern before it parts the exact way from the folded one, so both must
    // refuse it with the same message.
    for (bool exact : {false, true}) {
      std::string error;
      EXPECT_FALSE(TextMatcher::Make(pattern, CodePage437(), exact, error));
      EXPECT_EQ(error, message);
    }
  }
}

}  // namespace
}  // namespace wordview::tools
