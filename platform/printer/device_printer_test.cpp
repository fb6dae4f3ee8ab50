/*
 * Drives DevicePrinter through opening, writing and closing, and checks which PrinterCondition
 * each errno, status byte or stall becomes. The scripted tests hand it a ScriptedDevice, which
 * answers from a queue of steps and keeps its own clock, so a ten-second wait costs no real time.
 * The printer takes ownership of the device, so a test that inspects or rescripts it later takes a
 * reference before the move and uses it only while the printer lives. The last two tests go
 * through the POSIX calls on real paths instead.
 */
#include "platform/printer/device_printer.h"

#include <linux/lp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>

#include "testing/temp_dir.h"

namespace wordview {
namespace {

// A device whose calls answer as the test scripts them, on a clock that moves only when the
// printer waits.
class ScriptedDevice : public DeviceIo {
 public:
  // One step serves one write and the wait before it. Waiting only looks at the front step; the
  // write removes it, so a wait that runs out leaves the same step for the next try.
  struct Step {
    long taken;            // bytes taken, or -errno
    long long waitMs = 0;  // how long the wait before the write takes; -1: never ready
  };

  int openError = 0;
  // Empty means the device reports no status, which the printer does not take for paper out.
  std::optional<int> status;
  std::deque<Step> steps;  // when empty, every write takes all bytes at once
  std::string received;
  int opens = 0;
  int closes = 0;
  int closeError = 0;  // the errno of the next close of an open device
  long long now = 0;

  int Open(const std::string&) override {
    ++opens;
    open = openError == 0;
    return openError;
  }
  // The printer first asks with a timeout of 0, which leaves the clock alone, and waits for real
  // only if that returns 0. A wait longer than the timeout uses up the whole timeout, as a real
  // one would.
  int WaitWritable(long long timeoutMs, int) override {
    if (steps.empty()) return 1;
    long long wait = steps.front().waitMs;
    if (wait < 0 || wait > timeoutMs) {
      now += timeoutMs;
      return 0;
    }
    now += wait;
    return 1;
  }
  long Write(std::string_view bytes) override {
    long taken = static_cast<long>(bytes.size());
    if (!steps.empty()) {
      // The smaller of the two keeps a step from taking more than was offered, and lets a negative
      // errno through unchanged.
      taken = std::min(steps.front().taken, taken);
      steps.pop_front();
    }
    if (taken > 0) received.append(bytes.substr(0, static_cast<std::size_t>(taken)));
    return taken;
  }
  std::optional<int> Status() override { return status; }
  int Close() override {
    ++closes;
    // Only an open device can fail to close. When the end of a job fails here, the printer closes
    // once more while failing, and that second call returns 0.
    int error = open ? closeError : 0;
    open = false;
    return error;
  }
  long long NowMs() override { return now; }

 private:
  bool open = false;
};

// The condition a write raised, or nothing when it went through.
std::optional<PrinterCondition> WriteCondition(PrinterPort& printer, std::string_view bytes) {
  try {
    printer.Write(bytes);
  } catch (const PrinterFailure& failure) {
    return failure.condition();
  }
  return std::nullopt;
}

// A healthy status without the paper-out bit. LP_PERRORP is set when there is no error, so the
// case with an error line below leaves it out.
constexpr int kReady = LP_PSELECD | LP_PERRORP;

TEST(DevicePrinterTest, OpenFailuresAreToldApartByErrno) {
  struct Case {
    int error;
    PrinterCondition condition;
  };
  // Only ENOSPC and EIO have a condition of their own at open; the other errnos share the default,
  // kUnavailable.
  const Case cases[] = {
      {ENOENT, PrinterCondition::kUnavailable},  // no node
      {ENXIO, PrinterCondition::kUnavailable},   // no port behind the node
      {ENODEV, PrinterCondition::kUnavailable},  // no port behind the node
      {EACCES, PrinterCondition::kUnavailable},  // no permission
      {EPERM, PrinterCondition::kUnavailable},
      {EBUSY, PrinterCondition::kUnavailable},  // another program has it
      {EISDIR, PrinterCondition::kUnavailable},
      {ENOSPC, PrinterCondition::kOutOfPaper},
      {EIO, PrinterCondition::kDeviceFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto device = std::make_unique<ScriptedDevice>();
    device->openError = c.error;
    ScriptedDevice& seen = *device;
    DevicePrinter printer("/dev/usb/lp0", std::move(device));
    EXPECT_EQ(WriteCondition(printer, "\r\n"), c.condition);
    EXPECT_EQ(seen.received, "");
  }
}

TEST(DevicePrinterTest, WriteFailuresAreToldApartByErrnoAndStatus) {
  struct Case {
    const char* name;
    int error;
    std::optional<int> status;
    PrinterCondition condition;
  };
  const Case cases[] = {
      {"paper end", ENOSPC, std::nullopt, PrinterCondition::kOutOfPaper},
      {"EIO with paper out", EIO, kReady | LP_POUTPA, PrinterCondition::kOutOfPaper},
      {"EIO off line", EIO, LP_PERRORP, PrinterCondition::kDeviceFault},
      {"EIO with an error line", EIO, LP_PSELECD, PrinterCondition::kDeviceFault},
      {"EIO without status", EIO, std::nullopt, PrinterCondition::kDeviceFault},
      {"unplugged", ENODEV, std::nullopt, PrinterCondition::kUnavailable},
      {"other error", EINVAL, std::nullopt, PrinterCondition::kDeviceFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = std::make_unique<ScriptedDevice>();
    ScriptedDevice& seen = *device;
    DevicePrinter printer("/dev/lp0", std::move(device));
    ASSERT_EQ(WriteCondition(printer, "\r\n"), std::nullopt);
    // Set only after the first write has opened the device: a paper-out status at the open would
    // fail the job there, before the scripted error is reached.
    seen.status = c.status;
    // Of HEADER the first step takes HEA; the write of the remaining DER then fails with the
    // errno, so the device has received the first line and HEA.
    seen.steps = {{3}, {-c.error}};
    EXPECT_EQ(WriteCondition(printer, "HEADER"), c.condition);
    EXPECT_EQ(seen.received, "\r\nHEA");
    EXPECT_EQ(seen.closes, 1);
    // The retry opens the device afresh.
    seen.status = kReady;
    // The failed write used up both steps, so this one takes everything. The status had to be
    // reset first, or the paper-out case would fail again at the reopening.
    EXPECT_EQ(WriteCondition(printer, "\r\n"), std::nullopt);
    EXPECT_EQ(seen.opens, 2);
  }
}

// The last bytes can fail only when the device is closed; the job then failed like a write.
TEST(DevicePrinterTest, AFailedCloseAtTheEndOfTheJobFailsTheJob) {
  struct Case {
    int error;
    std::optional<PrinterCondition> condition;
  };
  const Case cases[] = {
      {0, std::nullopt},
      {ENOSPC, PrinterCondition::kOutOfPaper},
      {EIO, PrinterCondition::kDeviceFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto device = std::make_unique<ScriptedDevice>();
    // The write before the end succeeds in each case, so the condition can come only from the
    // close inside EndJob.
    device->closeError = c.error;
    DevicePrinter printer("/dev/lp0", std::move(device));
    ASSERT_EQ(WriteCondition(printer, "\r\nPAGE 1"), std::nullopt);
    std::optional<PrinterCondition> condition;
    try {
      printer.EndJob();
    } catch (const PrinterFailure& failure) {
      condition = failure.condition();
    }
    EXPECT_EQ(condition, c.condition);
    std::string report = printer.Report();
    // A failed close must leave the job uncounted, and a clean one must count it.
    EXPECT_EQ(report.find("0 print jobs") != std::string::npos, c.error != 0) << report;
    if (c.error != 0) {
      EXPECT_NE(report.find(std::strerror(c.error)), std::string::npos) << report;
    }
  }
}

TEST(DevicePrinterTest, PaperOutAtOpenIsReportedBeforeAnyByte) {
  auto device = std::make_unique<ScriptedDevice>();
  device->status = kReady | LP_POUTPA;
  ScriptedDevice& seen = *device;
  DevicePrinter printer("/dev/lp0", std::move(device));
  // The open itself succeeds here; the status read right after it fails the job before anything is
  // sent.
  EXPECT_EQ(WriteCondition(printer, "\r\n"), PrinterCondition::kOutOfPaper);
  EXPECT_EQ(seen.received, "");
}

TEST(DevicePrinterTest, TimesOutAfterTenSecondsWithoutProgress) {
  struct Case {
    const char* name;
    std::deque<ScriptedDevice::Step> steps;
    std::optional<PrinterCondition> condition;
    std::string received;
  };
  // The limit runs from the last byte taken, not from the start of the write: four bytes at 9000
  // ms each pass although they need 36000 ms. In the busy case AB goes at 0 ms and a write at 6000
  // ms takes nothing, which is no progress. Only 4000 ms are left, less than the 5000 ms the next
  // step needs, so the time runs out at 10000 ms and the -EAGAIN is never returned.
  const Case cases[] = {
      {"never ready", {{4, -1}}, PrinterCondition::kTimeOut, ""},
      {"ready too late", {{4, 10001}}, PrinterCondition::kTimeOut, ""},
      {"ready just in time", {{4, 9999}}, std::nullopt, "ABCD"},
      {"slow but steady", {{1, 9000}, {1, 9000}, {1, 9000}, {1, 9000}}, std::nullopt, "ABCD"},
      {"busy writes", {{2}, {0, 6000}, {-EAGAIN, 5000}, {2}}, PrinterCondition::kTimeOut, "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = std::make_unique<ScriptedDevice>();
    device->steps = c.steps;
    ScriptedDevice& seen = *device;
    DevicePrinter printer("/dev/lp0", std::move(device));
    EXPECT_EQ(WriteCondition(printer, "ABCD"), c.condition);
    EXPECT_EQ(seen.received, c.received);
  }
}

TEST(DevicePrinterTest, RealNodesThatCannotPrint) {
  TempDir dir;
  std::string locked = dir.File("locked");
  { std::ofstream(locked) << ""; }
  chmod(locked.c_str(), 0);
  struct Case {
    const char* name;
    std::string path;
    PrinterCondition condition;
  };
  // The first two fail at the open. /dev/full opens normally and refuses the write with ENOSPC, so
  // it tests the write path through the real calls.
  std::vector<Case> cases = {
      {"no node", dir.File("lp9"), PrinterCondition::kUnavailable},
      {"a directory", dir.File(""), PrinterCondition::kUnavailable},
      {"no room", "/dev/full", PrinterCondition::kOutOfPaper},
  };
  // The superuser may open any file, so the permission case needs an ordinary user.
  if (geteuid() != 0) cases.push_back({"no permission", locked, PrinterCondition::kUnavailable});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePrinter printer(c.path, MakePosixDeviceIo());
    EXPECT_EQ(WriteCondition(printer, "\r\n"), c.condition);
  }
}

TEST(DevicePrinterTest, ARealNodeTakesTheStream) {
  TempDir dir;
  std::string path = dir.File("lp0");
  { std::ofstream(path) << ""; }
  DevicePrinter printer(path, MakePosixDeviceIo());
  // Both writes belong to one job and share one open, so the second continues after the first. The
  // file is read back only after EndJob has closed it.
  printer.Write("\r\n");
  printer.Write("PAGE 1 ");
  printer.EndJob();
  EXPECT_EQ(ReadFileBytes(path), "\r\nPAGE 1 ");
}

}  // namespace
}  // namespace wordview
