// A destination that takes its job slowly (a spooler reading a byte a second, a FIFO whose
// reader stops, a busy printer device, a file another job holds) lets a key end its wait, so that
// the program can look at the key as soon as on a fast printer; the bytes not yet taken stay with
// the destination, and a job cancelled then is never handed on. A spooler that ends without reading
// what it was given fails the wait for it, so that its failure belongs to the job that gave it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "platform/printer/printer_destination.h"
#include "platform/unix/file_lock.h"
#include "platform/unix/unix_fd.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr long long kTimeOutMs = 5000;

// A pipe standing in for the terminal: a byte written to it is a key typed.
class KeyPipe {
 public:
  KeyPipe() {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
  }
  ~KeyPipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  PrinterHooks Hooks() const {
    PrinterHooks hooks;
    hooks.keyboard = fds_[0];
    return hooks;
  }
  void Type() const { [[maybe_unused]] ssize_t n = write(fds_[1], "\x0E", 1); }
  void Take() const {
    char key = 0;
    [[maybe_unused]] ssize_t n = read(fds_[0], &key, 1);
  }

 private:
  int fds_[2] = {-1, -1};
};

// A key typed 300 ms after it is made, from a thread of its own, while the test waits on the
// destination; the thread is joined however the test goes on. A machine busy with other work
// may type it later: the wait is judged from the moment it was typed.
class LateKey {
 public:
  explicit LateKey(const KeyPipe& keys)
      : typist_([this, &keys] {
          std::this_thread::sleep_for(300ms);
          typedAt_.store(SteadyClock::now().time_since_epoch().count());
          keys.Type();
        }) {}
  ~LateKey() { typist_.join(); }
  LateKey(const LateKey&) = delete;
  LateKey& operator=(const LateKey&) = delete;

  // When the key was typed (just before it went into the pipe), or nothing while it is not.
  std::optional<SteadyClock::time_point> TypedAt() const {
    SteadyClock::rep at = typedAt_.load();
    if (at == kNotYet) return std::nullopt;
    return SteadyClock::time_point(SteadyClock::duration(at));
  }

 private:
  static constexpr SteadyClock::rep kNotYet = std::numeric_limits<SteadyClock::rep>::min();
  std::atomic<SteadyClock::rep> typedAt_{kNotYet};
  std::thread typist_;
};

long long MsSince(SteadyClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

TEST(SlowDestinationTest, AKeyEndsTheWaitAndACancelledJobIsNotHandedOn) {
  TempDir dir;
  std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string destination;
    std::string handedOn;  // a file that exists only when the destination had the whole job
  };
  const std::string slowReader =
      "command:sh -c 'while head -c 1 >/dev/null; do sleep 1; done; echo >" + dir.File("whole") +
      "'";
  const Case cases[] = {
      {"a spooler that reads a byte a second", slowReader, dir.File("whole")},
      {"a FIFO whose reader stops reading", "file:" + fifo, ""},
      {"a device that stops taking bytes", "device:" + fifo, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The FIFO's reader opens it and never reads.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    KeyPipe keys;
    std::string error;
    auto printer = OpenPrinterDestination(c.destination, error, keys.Hooks(), kTimeOutMs);
    ASSERT_NE(printer, nullptr) << error;
    LateKey typist(keys);
    printer->Write("\r\n");
    printer->Write(std::string(1 << 20, 'x'));  // more than any pipe holds
    std::optional<SteadyClock::time_point> typed = typist.TypedAt();
    EXPECT_TRUE(typed.has_value()) << "the write did not wait for the reader";
    if (typed) {
      EXPECT_LT(MsSince(*typed), 200) << "the key did not end the wait";
    }
    // While the key waits to be looked at, the wait for the rest ends at once.
    auto start = SteadyClock::now();
    EXPECT_FALSE(printer->AwaitTaken());
    EXPECT_LT(MsSince(start), 100);
    keys.Take();
    printer->CancelJob();
    if (!c.handedOn.empty()) {
      std::this_thread::sleep_for(200ms);
      EXPECT_FALSE(std::filesystem::exists(c.handedOn)) << "the cancelled job was handed on";
    }
    EXPECT_EQ(printer->Report(), "") << "a cancelled job is neither printed nor failed";
    close(reader);
  }
}

// A key also ends the wait for another session's job that holds a printer file, for the
// raw stream and the text alike; a plain key lets the job go on waiting, and the job
// cancelled then has put nothing in the file.
TEST(SlowDestinationTest, AKeyEndsTheWaitForAnotherSessionsJob) {
  for (const char* kind : {"file:", "text:"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    const std::string path = dir.File("PRINTER.PRN");
    const std::string other = "another session's job\r\n";
    dir.Write("PRINTER.PRN", other);
    UnixFd holder(open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(LockWholeFile(holder.get(), FileLockKind::kExclusive, 1000), 0);
    KeyPipe keys;
    std::string error;
    auto printer = OpenPrinterDestination(kind + path, error, keys.Hooks(), kTimeOutMs);
    ASSERT_NE(printer, nullptr) << error;
    LateKey typist(keys);
    printer->Write("\r\nGLOSSARY\r\n");
    std::optional<SteadyClock::time_point> typed = typist.TypedAt();
    EXPECT_TRUE(typed.has_value()) << "the write did not wait for the other job";
    if (typed) {
      EXPECT_LT(MsSince(*typed), 200) << "the key did not end the wait";
    }
    EXPECT_FALSE(printer->AwaitTaken());
    keys.Take();
    printer->CancelJob();
    EXPECT_EQ(ReadFileBytes(path), other) << "the cancelled job reached the file";
    EXPECT_EQ(printer->Report(), "");
  }
}

// A destination that keeps up takes every write whole, a key waiting or not.
TEST(SlowDestinationTest, AKeyDoesNotStopAFastDestination) {
  TempDir dir;
  KeyPipe keys;
  keys.Type();
  std::string error;
  auto printer =
      OpenPrinterDestination("command:tee " + dir.File("got"), error, keys.Hooks(), kTimeOutMs);
  ASSERT_NE(printer, nullptr) << error;
  std::string job = "\r\n" + std::string(4096, 'x');
  printer->Write(job);
  keys.Take();
  EXPECT_TRUE(printer->AwaitTaken());
  printer->EndJob();
  EXPECT_EQ(ReadFileBytes(dir.File("got")), job);
}

// Waiting for a command to take what it was given judges the command: one that ends without
// reading fails the wait with its condition.
TEST(SlowDestinationTest, ACommandThatEndsWithoutReadingFailsTheWait) {
  struct Case {
    const char* command;
    std::optional<PrinterCondition> condition;
  };
  const Case cases[] = {
      {"sh -c 'exit 1'", PrinterCondition::kDeviceFault},
      {"true", PrinterCondition::kDeviceFault},
      {"cat", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string error;
    auto printer = OpenPrinterDestination(std::string("command:") + c.command, error, {}, 2000);
    ASSERT_NE(printer, nullptr) << error;
    std::optional<PrinterCondition> got;
    try {
      printer->Write("\r\n");
      EXPECT_TRUE(printer->AwaitTaken());
    } catch (const PrinterFailure& failure) {
      got = failure.condition();
    }
    EXPECT_EQ(got, c.condition);
    if (!got) printer->CancelJob();
  }
}

// A PDF job cancelled part of the way is never written: its tool is ended before it has the
// whole job, and leaves no file behind; the next job, handed on whole, is written.
TEST(SlowDestinationTest, ACancelledPdfJobLeavesNoPdf) {
  TempDir dir;
  std::string error;
  auto printer = OpenPrinterDestination("pdf:" + dir.File("listing.pdf"), error, {}, kTimeOutMs);
  ASSERT_NE(printer, nullptr) << error;
  printer->Write("\r\nA PART OF A LISTING\r\n");
  printer->CancelJob();
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the cancelled job left a file";
  printer->Write("\r\nA WHOLE LISTING\r\n");
  printer->EndJob();
  EXPECT_TRUE(std::filesystem::exists(dir.File("listing.pdf")));
}

// A key also ends the wait while the PDF tool draws a long listing after its last byte; the
// job cancelled then leaves no PDF.
TEST(SlowDestinationTest, AKeyEndsTheWaitWhileAPdfIsDrawn) {
  TempDir dir;
  KeyPipe keys;
  std::string error;
  auto printer =
      OpenPrinterDestination("pdf:" + dir.File("listing.pdf"), error, keys.Hooks(), kTimeOutMs);
  ASSERT_NE(printer, nullptr) << error;
  // A thousand full sheets: a while of drawing.
  std::string sheet;
  for (int line = 0; line < 66; ++line) sheet += std::string(80, 'W') + "\r\n";
  std::string listing;
  for (int page = 0; page < 1000; ++page) listing += sheet;
  printer->Write(listing);
  ASSERT_TRUE(printer->AwaitTaken());
  // The tool has read the whole listing; it draws once its input ends, at the job's end. A
  // key waits there.
  keys.Type();
  auto start = SteadyClock::now();
  bool finished = printer->FinishJob();
  long long waited = MsSince(start);
  EXPECT_FALSE(finished) << "the drawing ended before the key was looked at";
  EXPECT_LT(waited, 200) << "the key did not end the wait";
  keys.Take();
  printer->CancelJob();
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the cancelled job left a file";
  EXPECT_EQ(printer->Report(), "");
}

}  // namespace
}  // namespace wordview
