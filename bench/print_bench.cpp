// Printing a large collection D to a file side by side with a bare buffered writer: wordview in
// a pseudo-terminal on a package of 30,000 entries, item 3 of the collection D menu and a key
// at the dialogue, timed from that key to the last byte of the listing in the printer file;
// beside it a program writing the same bytes line by line through C's buffered output.
// Run it with `make bench-print`, or: build/bench/print_bench [ROUNDS [ENTRIES]]
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/large_collection.h"
#include "bench/side_by_side.h"
#include "bench/write_calls.h"
#include "tests/demo_package.h"
#include "tests/harness/session.h"

namespace {

using namespace std::chrono_literals;
using wordview::bench::Measure;
using wordview::bench::Seconds;
using wordview::bench::WriteCalls;
using wordview::e2e::Session;

long FileSize(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PrintRun {
  double seconds = 0;
  long writes = 0;
};

// One print job in a fresh session. With `expectedSize` 0 the job's end is the moment the
// menu is back and the file has stopped growing.
PrintRun PrintOnce(const wordview::e2e::DemoCopy& demo, long expectedSize) {
  const std::string printed = demo.File("PRINTER.PRN");
  std::remove(printed.c_str());
  demo.WriteHandOff(wordview::e2e::HandOffBlock(0, 0, 1));
  Session s(WORDVIEW_BINARY, {"--printer", "file:PRINTER.PRN"}, demo.path(),
            wordview::e2e::TerminalEnvironment(true));
  auto showing = [&](const char* text) { return s.ScreenText().find(text) != std::string::npos; };
  if (!s.WaitFor([&] { return showing("Print the glossary"); }, 30s)) {
    std::fprintf(stderr, "print_bench: the collection D menu did not come\n%s",
                 s.ScreenText().c_str());
    std::exit(1);
  }
  wordview::e2e::WaitUntilReadingKey(s);
  s.Send("3");
  s.WaitFor([&] { return showing("Press any key to start"); }, 10s);
  wordview::e2e::WaitUntilReadingKey(s);
  PrintRun run;
  long writesBefore = WriteCalls(s.pid());
  double start = Seconds(Measure::kWall);
  s.Send("\r");
  if (expectedSize > 0) {
    while (FileSize(printed) < expectedSize) s.WaitFor([] { return false; }, 1ms);
    run.seconds = Seconds(Measure::kWall) - start;
  } else {
    long size = -1;
    double lastGrowth = start;
    while (!showing("Print the glossary") || Seconds(Measure::kWall) - lastGrowth < 0.5) {
      s.WaitFor([] { return false; }, 1ms);
      if (long now = FileSize(printed); now != size) {
        size = now;
        lastGrowth = Seconds(Measure::kWall);
      }
    }
    run.seconds = lastGrowth - start;
  }
  run.writes = WriteCalls(s.pid()) - writesBefore;
  // Out by the main menu's item 5, as a person leaves.
  s.WaitFor([&] { return showing("Print the glossary"); }, 60s);
  wordview::e2e::WaitUntilReadingKey(s, 60s);
  s.Send("4");
  s.WaitFor([&] { return showing("Quit to the shell"); }, 60s);
  wordview::e2e::WaitUntilReadingKey(s, 60s);
  s.Send("5");
  s.WaitForExit(60s);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  int entries = argc > 2 ? std::atoi(argv[2]) : 30000;
  wordview::e2e::DemoCopy demo;
  WriteFile(demo.File("PWORDSDC.DAT"), wordview::bench::LargeWordFile(entries));
  WriteFile(demo.File("DTEXT.DAT"), wordview::bench::LargeTextFile(75));

  PrintRun first = PrintOnce(demo, 0);
  const std::string stream = ReadFile(demo.File("PRINTER.PRN"));
  std::printf(
      "print all to file:, %d entries: a listing of %zu bytes, %ld write calls (%.2f an entry)\n",
      entries, stream.size(), first.writes, static_cast<double>(first.writes) / entries);
  const std::string copy = demo.File("COPY.PRN");
  long writes = 0;
  wordview::bench::SideBySide(
      "print all to file:", "a bare buffered writer", rounds, 1.0,
      [&] {
        PrintRun run = PrintOnce(demo, static_cast<long>(stream.size()));
        writes = run.writes;
        return run.seconds;
      },
      [&] {
        double start = Seconds(Measure::kWall);
        FILE* out = std::fopen(copy.c_str(), "w");
        for (std::size_t at = 0; at < stream.size();) {
          std::size_t end = stream.find('\n', at);
          end = end == std::string::npos ? stream.size() : end + 1;
          std::fwrite(stream.data() + at, 1, end - at, out);
          at = end;
        }
        std::fclose(out);
        return Seconds(Measure::kWall) - start;
      });
  std::printf("    wordview's write calls in the last job: %ld (%.2f an entry)\n", writes,
              static_cast<double>(writes) / entries);
  return 0;
}
