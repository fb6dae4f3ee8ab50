// An environment for tests of what reads variables: exactly the given variables, looked up
// as getenv would (null for one that is not set).
#ifndef WORDVIEW_TESTING_ENVIRONMENT_OF_H_
#define WORDVIEW_TESTING_ENVIRONMENT_OF_H_

#include <functional>
#include <map>
#include <string>

namespace wordview {

inline std::function<const char*(const char*)> EnvironmentOf(
    const std::map<std::string, std::string>& variables) {
  return [variables](const char* name) -> const char* {
    auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

}  // namespace wordview

#endif  // WORDVIEW_TESTING_ENVIRONMENT_OF_H_
