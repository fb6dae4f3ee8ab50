// For the tests: whether a routine ends in the program's unforeseen error with the expected code
// at the expected step, with what it did instead when it does not.
#ifndef WORDVIEW_TESTING_RAISES_PROGRAM_ERROR_H_
#define WORDVIEW_TESTING_RAISES_PROGRAM_ERROR_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/program_error.h"

namespace wordview {

inline ::testing::AssertionResult RaisesProgramError(const std::function<void()>& action, int code,
                                                     Step step) {
  auto expected = [&] {
    return "error " + std::to_string(code) + " at step " + std::to_string(static_cast<int>(step));
  };
  try {
    action();
  } catch (const ProgramError& error) {
    if (error.code() == code && error.step() == step) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error.what() << ", not " << expected();
  }
  return ::testing::AssertionFailure() << "no error, not " << expected();
}

}  // namespace wordview

#endif  // WORDVIEW_TESTING_RAISES_PROGRAM_ERROR_H_
