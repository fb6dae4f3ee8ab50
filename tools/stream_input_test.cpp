#include "tools/stream_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "testing/temp_dir.h"

namespace wordview::tools {
namespace {

constexpr std::size_t kLimit = std::size_t{1} << 20;

// An input of exactly the bound is taken whole; one byte more is refused, from standard
// input as from a file (a file that grew after it was looked at).
TEST(StreamInputTest, TakesUpToTheBoundAndRefusesOneByteMore) {
  struct Case {
    std::size_t bytes;
    bool taken;
  };
  const Case cases[] = {{0, true}, {kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false}};
  for (bool fromFile : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((fromFile ? "a file of " : "standard input of ") + std::to_string(c.bytes));
      const std::string bytes(c.bytes, 'x');
      TempDir dir;
      dir.Write("stream", bytes);
      std::istringstream in(bytes);
      std::optional<StreamInput> input;
      if (fromFile) {
        input.emplace(UnixFd(::open(dir.File("stream").c_str(), O_RDONLY)), "the stream", kLimit,
                      "more than it may hold");
      } else {
        input.emplace(in, "the stream", kLimit, "more than it may hold");
      }
      std::optional<std::string> whole = input->ReadAll();
      if (c.taken) {
        ASSERT_TRUE(whole.has_value()) << input->failure();
        EXPECT_EQ(*whole, bytes);
        EXPECT_EQ(input->failure(), "");
      } else {
        EXPECT_FALSE(whole.has_value());
        EXPECT_EQ(input->failure(), "the stream is larger than 1 MiB, more than it may hold");
        char byte = 0;
        EXPECT_EQ(input->Read(&byte, 1), StreamInput::kFailed) << "read on past the refusal";
      }
    }
  }
}

}  // namespace
}  // namespace wordview::tools
