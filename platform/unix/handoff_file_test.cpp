#include "platform/unix/handoff_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/unix/file_lock.h"
#include "platform/unix/unix_fd.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

// Sixteen or more distinct bytes, so that a byte moved, lost or rewritten shows.
std::string Distinct(std::size_t length) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(0xB0 + i));
  return bytes;
}

TEST(HandOffFileTest, ReadsAndWritesOnlyItsBytesWhateverTheFileHolds) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nothing: no file
    std::string readsAs;                // the 16 bytes ReadByte gives
    std::string after;                  // the file after bytes 0 and 6 are written
  };
  auto with = [](std::string bytes) {
    bytes[0] = 4;
    bytes[6] = 1;
    return bytes;
  };
  const std::string zeros(16, '\0');
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, zeros, with(zeros)},
      {"empty file", "", zeros, with(zeros)},
      {"short file", Distinct(5), Distinct(5) + std::string(11, '\0'),
       with(Distinct(5) + std::string(11, '\0'))},
      {"full file", Distinct(16), Distinct(16), with(Distinct(16))},
      {"longer file keeps its tail", Distinct(20), Distinct(16), with(Distinct(20))},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.before) dir.Write("HANDOFF.BIN", *c.before);
    HandOffFile file(dir.File("HANDOFF.BIN"));
    std::string read;
    for (int offset = 0; offset < 16; ++offset)
      read.push_back(static_cast<char>(file.ReadByte(offset)));
    EXPECT_EQ(read, c.readsAs) << c.name;
    EXPECT_EQ(dir.Read("HANDOFF.BIN"), c.before.value_or("<missing>"))
        << c.name << ": reading wrote";

    file.WriteByte(0, 4);
    file.WriteByte(6, 1);
    EXPECT_EQ(dir.Read("HANDOFF.BIN"), c.after) << c.name;
    EXPECT_EQ(file.ReadByte(6), 1) << c.name;
  }
}

TEST(HandOffFileTest, WritesInPlaceSoEveryLinkSeesTheChange) {
  TempDir dir;
  dir.Write("HANDOFF.BIN", Distinct(16));
  ASSERT_EQ(::link(dir.File("HANDOFF.BIN").c_str(), dir.File("LINKED.BIN").c_str()), 0);
  HandOffFile(dir.File("HANDOFF.BIN")).WriteByte(13, 9);
  std::string expected = Distinct(16);
  expected[13] = 9;
  EXPECT_EQ(dir.Read("LINKED.BIN"), expected);
}

TEST(HandOffFileTest, AStoreThatCannotBeUsedIsAPlatformError) {
  TempDir dir;
  HandOffFile inMissingDirectory(dir.File("no-such-dir/HANDOFF.BIN"));
  EXPECT_EQ(inMissingDirectory.ReadByte(0), 0);
  EXPECT_THROW(inMissingDirectory.WriteByte(0, 4), PlatformError);
  EXPECT_FALSE(dir.Exists("no-such-dir"));

  ::mkdir(dir.File("ADIR").c_str(), 0755);
  HandOffFile directory(dir.File("ADIR"));
  EXPECT_THROW(directory.ReadByte(0), PlatformError);
  EXPECT_THROW(directory.WriteByte(0, 4), PlatformError);
}

// Only the block's 16 offsets exist: any other is refused before the file is touched.
TEST(HandOffFileTest, AnOffsetOutsideTheBlockIsRefused) {
  TempDir dir;
  dir.Write("HANDOFF.BIN", Distinct(16));
  HandOffFile file(dir.File("HANDOFF.BIN"));
  for (int offset : {-1, 16, 17}) {
    EXPECT_THROW(file.ReadByte(offset), std::out_of_range) << offset;
    EXPECT_THROW(file.WriteByte(offset, 9), std::out_of_range) << offset;
  }
  EXPECT_EQ(dir.Read("HANDOFF.BIN"), Distinct(16));
}

// A write the system takes only in part goes on with the rest; when the rest cannot be
// written, that is an error, never a block silently left short. Under a file size limit of 8
// bytes, filling a 5-byte block to 16 is taken 3 bytes at first, then refused.
TEST(HandOffFileTest, AWriteTakenInPartIsFinishedOrFails) {
  TempDir dir;
  dir.Write("HANDOFF.BIN", Distinct(5));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      8, 8
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      HandOffFile(dir.File("HANDOFF.BIN")).WriteByte(0, 4);
    } catch (const PlatformError&) {
      _exit(0);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the short block was taken as written";
}

// Another session holding the block: a read waits for a writer to finish, a write for
// anyone; readers do not wait for each other.
TEST(HandOffFileTest, SessionsSharingABlockTakeTurns) {
  struct Case {
    const char* name;
    FileLockKind held;
    bool write;
    bool waits;
  };
  const Case cases[] = {
      {"read while written", FileLockKind::kExclusive, false, true},
      {"write while written", FileLockKind::kExclusive, true, true},
      {"write while read", FileLockKind::kShared, true, true},
      {"read while read", FileLockKind::kShared, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("HANDOFF.BIN", Distinct(16));
    auto holder = std::make_unique<UnixFd>(::open(dir.File("HANDOFF.BIN").c_str(), O_RDWR));
    ASSERT_EQ(LockWholeFile(holder->get(), c.held, 1000), 0);
    std::atomic<bool> done = false;
    std::uint8_t read = 0;
    std::thread session([&] {
      HandOffFile file(dir.File("HANDOFF.BIN"));
      if (c.write) {
        file.WriteByte(0, 4);
      } else {
        read = file.ReadByte(1);
      }
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(done.load(), !c.waits);
    EXPECT_EQ(dir.Read("HANDOFF.BIN"), Distinct(16)) << "written while held";
    holder.reset();  // closing the file lets go of the lock
    session.join();
    EXPECT_EQ(dir.Read("HANDOFF.BIN")[0], c.write ? 4 : Distinct(1)[0]);
    if (!c.write) {
      EXPECT_EQ(read, static_cast<std::uint8_t>(Distinct(2)[1]));
    }
  }
}

}  // namespace
}  // namespace wordview
