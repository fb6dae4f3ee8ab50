// The PDF of a listing of 32,767 entries, side by side: wordview-print drawing the printer
// stream (what the pdf: destination does for a job) against Debian's enscript and ps2pdf
// setting the same listing's text. Each side runs as its own processes, in turn, for a
// number of rounds; the figures are pages per second (by the wall clock) and the peak memory
// of the largest process of each side, with the ratio of the medians.
// Run it with `make bench-pdf`, or: build/bench/pdf_bench [ROUNDS [ENTRIES]]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/large_collection.h"
#include "bench/side_by_side.h"
#include "library/printing.h"
#include "library/word_list.h"
#include "platform/memory/memory_machine.h"
#include "shell/colour_scheme.h"
#include "shell/message_table.h"
#include "shell/program.h"
#include "testing/command_output.h"
#include "testing/temp_dir.h"

namespace {

using wordview::bench::Measure;
using wordview::bench::Seconds;
using wordview::bench::SpreadOf;

// The printer stream of the whole listing, as the print job sends it.
std::string ListingStream(int entries) {
  wordview::MemoryMachine machine;
  std::ifstream messages(std::string(WORDVIEW_DEMO_DIR) + "/RODARIZA.DAT", std::ios::binary);
  machine.files.files["RODARIZA.DAT"].assign(std::istreambuf_iterator<char>(messages), {});
  machine.files.files["PWORDSDC.DAT"] = wordview::bench::LargeWordFile(entries);
  machine.files.files["DTEXT.DAT"] =
      wordview::bench::LargeTextFile(wordview::kCollectionDLineWidth);
  wordview::Program program(machine.platform());
  wordview::MessageTableLoader(program);
  wordview::ColourDefaults(program);
  program.shell.requestCode = wordview::kCollectionDCode;
  program.words.wordFileName = wordview::kCollectionDWordFile;
  program.words.textFileName = wordview::kCollectionDTextFile;
  program.words.textLineWidth = wordview::kCollectionDLineWidth;
  wordview::LoadWordList(program);
  machine.keyboard.Type("\r");
  wordview::PrintList(program);
  return machine.printer.bytes();
}

struct Run {
  double seconds = 0;
  double peakMiB = 0;
};

// Runs `command` through the shell; its wall time and the peak memory of the largest of its
// processes.
Run Timed(const std::string& command) {
  double start = Seconds(Measure::kWall);
  pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Run run{Seconds(Measure::kWall) - start, static_cast<double>(usage.ru_maxrss) / 1024.0};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "pdf_bench: '%s' failed\n", command.c_str());
    std::exit(1);
  }
  return run;
}

int Pages(const std::string& pdf) {
  std::string info = wordview::CommandOutput("pdfinfo '" + pdf + "'");
  auto at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 1;  // a round takes minutes
  int entries = argc > 2 ? std::atoi(argv[2]) : 32767;
  wordview::TempDir dir;
  std::string stream = dir.File("PRINTER.PRN");
  std::ofstream(stream, std::ios::binary) << ListingStream(entries);
  const std::string tool = WORDVIEW_PRINT_TOOL;
  // The same listing as text: what enscript is given, a form feed after each sheet.
  Timed("'" + tool + "' --text '" + dir.File("listing.txt") + "' '" + stream + "'");

  const std::string ours = "'" + tool + "' --paper letter --pdf '" + dir.File("ours.pdf") + "' '" +
                           stream + "' </dev/null";
  const std::string theirs = "enscript -q -B -M Letter -f Courier10 -p - '" +
                             dir.File("listing.txt") + "' | ps2pdf - '" + dir.File("theirs.pdf") +
                             "'";
  std::vector<double> oursRate, theirsRate, oursPeak, theirsPeak;
  Timed(ours);
  Timed(theirs);
  int oursPages = Pages(dir.File("ours.pdf"));
  int theirsPages = Pages(dir.File("theirs.pdf"));
  for (int round = 0; round < rounds; ++round) {
    Run a = Timed(ours);
    Run b = Timed(theirs);
    oursRate.push_back(oursPages / a.seconds);
    theirsRate.push_back(theirsPages / b.seconds);
    oursPeak.push_back(a.peakMiB);
    theirsPeak.push_back(b.peakMiB);
  }
  auto rate = [](const std::vector<double>& v) { return SpreadOf(v); };
  wordview::bench::Spread ra = rate(oursRate), rb = rate(theirsRate);
  wordview::bench::Spread pa = rate(oursPeak), pb = rate(theirsPeak);
  std::printf("PDF of a listing of %d entries, %d rounds\n", entries, rounds);
  std::printf(
      "                         pages  pages/s (min median max)        peak MiB (median)\n");
  std::printf("wordview-print         %7d  %8.1f %8.1f %8.1f   %10.1f\n", oursPages, ra.min,
              ra.median, ra.max, pa.median);
  std::printf("enscript + ps2pdf      %7d  %8.1f %8.1f %8.1f   %10.1f\n", theirsPages, rb.min,
              rb.median, rb.max, pb.median);
  std::printf("ratio (wordview-print / enscript + ps2pdf): pages/s %.2f x, peak memory %.2f x\n",
              ra.median / rb.median, pa.median / pb.median);
  return 0;
}
