// How the cases of a parameterised test are named: a case struct with a `name` member prints
// as its name (so that the test list and a failure name the case rather than its bytes) and
// names its instantiation. A test file takes both with
//
//   using test_cases::PrintTo;   // inside the namespace of its case structs
//   INSTANTIATE_TEST_SUITE_P(Group, SomeTest, testing::ValuesIn(kCases), test_cases::CaseName);
#ifndef WORDVIEW_TESTING_TEST_CASE_NAMES_H_
#define WORDVIEW_TESTING_TEST_CASE_NAMES_H_

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace wordview::test_cases {

template <class Case>
concept NamedCase = requires(const Case& c) {
  { c.name } -> std::convertible_to<std::string_view>;
};

// Found by argument-dependent lookup through the using-declaration in a test's namespace.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << std::string_view(c.name);
}

// The name generator of INSTANTIATE_TEST_SUITE_P for named cases.
inline constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace wordview::test_cases

#endif  // WORDVIEW_TESTING_TEST_CASE_NAMES_H_
