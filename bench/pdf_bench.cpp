// wordview-print side by side with the pipeline people would use instead: a printer stream of
// 1,000 sheets (a listing's headers, word blocks and text lines, as the print job sends them)
// drawn as a PDF by wordview-print, and the same stream through enscript -B -L 66 and ps2pdf.
// Run it with `make bench-pdf`, or: build/bench/pdf_bench [ROUNDS [SHEETS]]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/side_by_side.h"

namespace {

using wordview::bench::Measure;
using wordview::bench::Timed;

// A listing of `sheets` sheets: 66 lines each, a header, then entries of a word and three
// text lines, ended by the line feeds that reach the next sheet.
std::string Listing(int sheets) {
  static const char* const kWords[] = {"the",   "glyph",  "printer", "page", "line",
                                       "a",     "screen", "of",      "word", "entry",
                                       "sheet", "and",    "colour",  "font", "to"};
  std::string stream = "\r\n";
  unsigned seed = 7;
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    stream +=
        "\x0E\x1B"
        "EGLOSSARY\x14              PAGE " +
        std::to_string(sheet) + " \r\n\x12\x1B" + "F\r\n\n\r\n";
    int line = 4;
    while (line + 5 <= 55) {
      stream +=
          "\x1B"
          "E\r\nWORD" +
          std::to_string(line) +
          "\r\n\x1B"
          "F";
      for (int k = 0; k < 3; ++k) {
        std::string text = "  ";
        while (text.size() < 70) {
          seed = seed * 1103515245u + 12345u;
          text += kWords[(seed >> 16) % std::size(kWords)];
          text += ' ';
        }
        stream += text + "\r\n";
      }
      line += 5;
    }
    stream += std::string(static_cast<std::size_t>(66 - 1 - line), '\n') + "\r\n";
  }
  return stream;
}

// Runs a shell command line (built here from fixed words and paths), quietly.
void Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    std::fprintf(stderr, "pdf_bench: failed: %s\n", command.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  int sheets = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("wordview-pdf-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::string stream = (directory / "listing.prn").string();
  std::ofstream(stream, std::ios::binary) << Listing(sheets);
  const std::string ours = std::string("'") + WORDVIEW_PRINT_BINARY + "' --pdf '" +
                           (directory / "wordview.pdf").string() + "' < '" + stream + "'";
  const std::string reference = "enscript -q -B -L 66 -p '" + (directory / "listing.ps").string() +
                                "' '" + stream + "' && ps2pdf '" +
                                (directory / "listing.ps").string() + "' '" +
                                (directory / "enscript.pdf").string() + "'";
  std::printf("wordview-print, %d sheets (%ju bytes of stream), per run\n", sheets,
              static_cast<std::uintmax_t>(std::filesystem::file_size(stream)));
  wordview::bench::SideBySide("wordview-print, 1,000 sheets", "enscript -B -L 66 + ps2pdf", rounds,
                              1.0, Timed(Measure::kWall, [&] { Run(ours); }),
                              Timed(Measure::kWall, [&] { Run(reference); }));
  // The most memory the drawing took, from the kernel's count for finished children.
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  std::printf("    the largest child's peak memory: %ld KB\n", children.ru_maxrss);
  std::filesystem::remove_all(directory);
  return 0;
}
