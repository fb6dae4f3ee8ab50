// The printer tests run in a process set up as wordview's main sets itself up: SIGPIPE
// ignored, so that a reader that goes away fails the write; and they find wordview-print as
// a user who installed it does, on PATH (the test binaries do not sit beside it).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

namespace {

class PrinterTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    std::string tool = WORDVIEW_PRINT_TOOL;
    const char* path = std::getenv("PATH");
    std::string directory = tool.substr(0, tool.rfind('/'));
    setenv("PATH", (directory + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrinterTestEnvironment);

}  // namespace
