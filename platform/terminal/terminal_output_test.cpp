// The painter's bytes reach a terminal left non-blocking in full and in order, however
// slowly it takes them; one that takes nothing for too long counts as gone.
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace wordview {
namespace {

// A pipe whose writing end is non-blocking and holds as little as the kernel allows.
struct SmallPipe {
  int read = -1;
  int write = -1;
  SmallPipe() {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    read = ends[0];
    write = ends[1];
    fcntl(write, F_SETPIPE_SZ, 4096);
    fcntl(write, F_SETFL, fcntl(write, F_GETFL) | O_NONBLOCK);
  }
  ~SmallPipe() {
    close(read);
    close(write);
  }
};

TEST(TerminalOutputTest, EveryByteArrivesInOrderAtASlowNonBlockingTerminal) {
  SmallPipe pipe;
  std::string sent;
  for (int i = 0; sent.size() < 64 * 1024; ++i) sent += std::to_string(i) + ' ';
  std::string received;
  std::thread reader([&] {
    char buffer[1000];
    while (received.size() < sent.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ssize_t n = ::read(pipe.read, buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  bool written = WriteAllToTerminal(pipe.write, sent);
  // The end of the stream for the reader, whatever the writer managed.
  close(pipe.write);
  pipe.write = -1;
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent) << "the bytes arrived out of order";
}

TEST(TerminalOutputTest, ATerminalThatTakesNothingCountsAsGone) {
  SmallPipe pipe;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WriteAllToTerminal(pipe.write, std::string(64 * 1024, 'x'), 200));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

}  // namespace
}  // namespace wordview
