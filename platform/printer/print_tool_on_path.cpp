// The printer tests find wordview-print as a user who installed it does: on PATH (the test
// binaries do not sit beside it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class PrintToolOnPath : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string tool = WORDVIEW_PRINT_TOOL;
    const char* path = std::getenv("PATH");
    std::string directory = tool.substr(0, tool.rfind('/'));
    setenv("PATH", (directory + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrintToolOnPath);

}  // namespace
